// The localized text and picture components in scenes: the first label
// applies the language, the language buttons change texts at once and
// pictures 0.1 s later, pictures wait for a label, and the table outlives
// the scene that loaded it.
#include "locale_world.hpp"

#include "game/localization/languages.hpp"
#include "game/localization/localize.hpp"
#include "game/localization/localize_image.hpp"
#include "engine/ui/button.hpp"

#include <gtest/gtest.h>

namespace ml = MyGame::Localization;
using ml::Locale;
using locale_test::label;
using locale_test::picture;

namespace {

class Localized : public locale_test::LocaleWorld {
protected:
    // English and Russian tables and title pictures; the scene's own picture is scene_title.svg.
    void bothLanguages() {
        table("English", "menu.play = Play\nmenu.note = Two\\nlines\n");
        table("Russian", "menu.play = \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C\nmenu.note = \xD0\x94\xD0\xB2\xD0\xB5\n");
        pictureFile("English", "title", "blue");
        pictureFile("Russian", "title", "red");
        write("sprites/scene_title.svg", locale_test::svg("white"));
    }
    std::vector<locale_test::json> menu() const {
        return {label("Play", "PLAY", "menu.play"), label("Note", "NOTE", "menu.note"),
                label("Lost", "Scene text", "menu.nowhere"), label("Blank", "Kept", ""),
                picture("Title", "scene_title.svg", "title")};
    }
};

const std::string kRussianPlay = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C";
const std::string kEnglishTitle = "Localization/UI/English/title.svg";
const std::string kRussianTitle = "Localization/UI/Russian/title.svg";

TEST_F(Localized, TheRussianButtonChangesTextsAtOnceAndPicturesATenthLater) {
    bothLanguages();
    makeWorld("English");
    loadScene("Mein_Menu", menu());
    frame();
    // The first frame: texts from the English table; a missing key or an empty one keeps the scene's text.
    EXPECT_EQ(textOf("Canvas/Play"), "Play");
    EXPECT_EQ(textOf("Canvas/Note"), "Two\nlines");
    EXPECT_EQ(textOf("Canvas/Lost"), "Scene text");
    EXPECT_EQ(textOf("Canvas/Blank"), "Kept");
    EXPECT_EQ(spriteOf("Canvas/Title"), "scene_title.svg");
    seconds(0.12f);
    EXPECT_EQ(spriteOf("Canvas/Title"), kEnglishTitle);

    buttons().SetRussian();
    EXPECT_EQ(textOf("Canvas/Play"), kRussianPlay);
    EXPECT_EQ(textOf("Canvas/Note"), "\xD0\x94\xD0\xB2\xD0\xB5");
    EXPECT_EQ(textOf("Canvas/Lost"), "Scene text");
    EXPECT_EQ(store().getInt(game::key::Locale), ml::kRussian);
    EXPECT_FALSE(store().dirty());
    seconds(0.06f);
    EXPECT_EQ(spriteOf("Canvas/Title"), kEnglishTitle);
    seconds(0.06f);
    EXPECT_EQ(spriteOf("Canvas/Title"), kRussianTitle);

    buttons().SetEnglish();
    EXPECT_EQ(textOf("Canvas/Play"), "Play");
    EXPECT_EQ(store().getInt(game::key::Locale), ml::kEnglish);
    seconds(0.12f);
    EXPECT_EQ(spriteOf("Canvas/Title"), kEnglishTitle);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(Localized, SceneButtonsReachTheLanguageMethodsByName) {
    bothLanguages();
    makeWorld("English");
    auto button = [](const char* name, const char* method) {
        return locale_test::json{
            {"name", name},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Image"}},
              {{"type", "Button"}, {"onClick", {{{"object", "Languages"}, {"method", method}}}}}}}};
    };
    std::vector<locale_test::json> objects = menu();
    objects.push_back(button("Russian", "SetRussian"));
    objects.push_back(button("English", "SetEnglish"));
    loadScene("Mein_Menu", objects);
    frame();
    ASSERT_TRUE(world().findByName("Russian")->getComponent<engine::Button>()->click());
    EXPECT_EQ(textOf("Canvas/Play"), kRussianPlay);
    seconds(0.12f);
    EXPECT_EQ(spriteOf("Canvas/Title"), kRussianTitle);
    ASSERT_TRUE(world().findByName("English")->getComponent<engine::Button>()->click());
    EXPECT_EQ(textOf("Canvas/Play"), "Play");
    EXPECT_EQ(store().getInt(game::key::Locale), ml::kEnglish);
}

TEST_F(Localized, PicturesWaitUntilALabelHasSetTheLanguage) {
    bothLanguages();
    makeWorld("Russian");
    loadScene("Intro", {picture("Title", "scene_title.svg", "title")});
    seconds(1);
    EXPECT_FALSE(Locale::currentLanguageHasBeenSet);
    EXPECT_EQ(spriteOf("Canvas/Title"), "scene_title.svg");

    // A label arrives later; the picture's next look finds the language set.
    engine::GameObject& late = world().createObject("Late");
    late.addComponent<engine::Text>().text = "PLAY";
    late.addComponent<ml::Localize>().localizationKey = "menu.play";
    frame();
    EXPECT_TRUE(Locale::currentLanguageHasBeenSet);
    EXPECT_EQ(textOf("Late"), kRussianPlay);
    seconds(0.12f);
    EXPECT_EQ(spriteOf("Canvas/Title"), kRussianTitle);
}

TEST_F(Localized, AStoredGermanWithOnlyEnglishShowsEnglishTextsAndKeepsThePictures) {
    bothLanguages();
    makeWorld("English");
    store().setInt(game::key::Locale, 15);
    loadScene("Mein_Menu", menu());
    frame();
    EXPECT_EQ(textOf("Canvas/Play"), "Play");
    EXPECT_EQ(warnings(), std::vector<std::string>{"Missing locale 'German', loading English."});
    seconds(0.5f);
    EXPECT_EQ(spriteOf("Canvas/Title"), "scene_title.svg"); // looked up under German, which has none
    EXPECT_EQ(store().getInt(game::key::Locale), 15);
}

TEST_F(Localized, ALabelInALaterSceneReadsTheTableInMemory) {
    bothLanguages();
    makeWorld("English");
    loadScene("Mein_Menu", {label("Play", "PLAY", "menu.play")});
    frame();
    EXPECT_EQ(textOf("Canvas/Play"), "Play");

    // The file changes between scenes; the next scene's label must not reload it.
    table("English", "menu.play = Changed\n");
    loadScene("Game", {label("Again", "AGAIN", "menu.play")});
    frame();
    EXPECT_EQ(textOf("Canvas/Again"), "Play");
    EXPECT_EQ(Locale::loadedText()->find("Changed"), std::string::npos);

    // A language chosen in one scene is what the next scene's labels show.
    buttons().SetRussian();
    loadScene("Shop", {label("Buy", "BUY", "menu.play")});
    frame();
    EXPECT_EQ(textOf("Canvas/Buy"), kRussianPlay);
}

TEST_F(Localized, ALanguageChangeRefreshesOnlyLiveComponents) {
    bothLanguages();
    makeWorld("English");
    loadScene("Mein_Menu", menu());
    frame();
    seconds(0.12f);
    engine::GameObject* title = world().findByName("Title");
    engine::GameObject* play = world().findByName("Play");
    ASSERT_TRUE(title && play);
    title->setActive(false);
    play->setActive(false);
    buttons().SetRussian();
    seconds(0.5f);
    EXPECT_EQ(play->getComponent<engine::Text>()->text, "Play");
    EXPECT_EQ(title->getComponent<engine::Image>()->sprite, kEnglishTitle);
    EXPECT_EQ(textOf("Canvas/Note"), "\xD0\x94\xD0\xB2\xD0\xB5"); // its live neighbour did change
}

} // namespace
