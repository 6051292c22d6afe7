// Every worded label of the three scenes fits its box in both languages the
// menu offers: no word wider than the box (a wrapped word would be cut in
// two), no unwrapped line wider than it, and every line of the text within
// its height. The tables are loaded by the game's own Locale, through the
// menu's labels as a player comes to the scene, and the labels are measured
// by the renderer's own text code at the reference screen and at 720 lines, where
// rounding of the font sizes differs. Hidden labels (the pause menu, the
// game-over panel, the shop's other panels) are measured with the value they
// will show.
#include "app/game_world.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/text_cache.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/settings_keys.hpp"
#include "game/localization/locale.hpp"
#include "game/localization/localiz_base.hpp"
#include "game/localization/localize.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace hadal;
using MyGame::Localization::LocalizBase;
using MyGame::Localization::Locale;
using MyGame::Localization::Localize;

namespace {

struct Language {
    const char* name;
    int32_t code;
};
struct SceneCase {
    const char* scene;
    int buildIndex;
    Language language;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene << " in " << c.language.name; }

constexpr Language kEnglish{"English", 10}, kRussian{"Russian", 30};
const SceneCase kCases[] = {
    {"Mein_Menu", 0, kEnglish}, {"Mein_Menu", 0, kRussian}, {"Game", 1, kEnglish},
    {"Game", 1, kRussian},      {"Shop", 2, kEnglish},      {"Shop", 2, kRussian},
};
constexpr int kScreenHeights[] = {1080, 720};

std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by)) out.push_back(part);
    return out;
}

engine::TextAlign alignOf(engine::TextAlignment a) {
    const int column = static_cast<int>(a) % 3;
    return column == 0 ? engine::TextAlign::Left : column == 1 ? engine::TextAlign::Center : engine::TextAlign::Right;
}

// What does not fit of `text` drawn as `label` is drawn, in a box of w x h pixels, at `scale` pixels a canvas unit.
std::string misfit(engine::TextCache& texts, const engine::Text& label, const std::string& text, float w, float h,
                   float scale) {
    const int size = static_cast<int>(std::lround(label.fontSize * scale));
    const engine::TextAlign align = alignOf(label.alignment);
    std::ostringstream out;
    for (const std::string& line : split(text, '\n'))
        for (const std::string& word : split(line, ' ')) {
            if (word.empty()) continue;
            const int ww = texts.label(word, size, label.bold, 0, align).width;
            if (ww > w) out << "the word '" << word << "' is " << ww << " px wide; ";
        }
    // As the painter asks for it: wrapped at the box's width, or only at line breaks.
    const auto block = texts.label(text, size, label.bold, label.wrap ? static_cast<int>(std::floor(w)) : 0, align);
    if (block.width > w) out << "a line is " << block.width << " px wide; ";
    if (block.height > h) out << "its lines take " << block.height << " px of height; ";
    if (!block.texture) out << "nothing is drawn; ";
    const std::string found = out.str();
    if (found.empty()) return found;
    std::ostringstream whole;
    whole << found << "the box is " << w << " x " << h << " px, the font " << size << " px"
          << (label.bold ? " bold" : "");
    return whole.str();
}

class LabelsFit : public ::testing::TestWithParam<SceneCase> {
protected:
    void SetUp() override { Locale::reset(); }
    void TearDown() override { Locale::reset(); }
};

TEST_P(LabelsFit, EveryLocalizedLabelFitsItsBox) {
    const SceneCase& c = GetParam();
    GameWorldSetup setup;
    setup.assetsDir = defaultAssetsDir();
    setup.captureLog = true;
    std::unique_ptr<engine::World> world = makeGameWorld(setup);
    world->store().setInt(game::key::Locale, c.language.code);
    // As a player comes to the scene: the menu's labels load the stored language's table first.
    for (int index : {0, c.buildIndex}) {
        world->loadSceneNow(index);
        for (int i = 0; i < 3; ++i) world->frame(1.0f / 60.0f);
    }
    ASSERT_EQ(Locale::loadedLanguage(), c.language.name);

    struct Found {
        std::string path, key, text;
        const engine::Text* label;
        const engine::RectTransform* rect;
    };
    std::vector<Found> labels;
    for (const auto& root : world->scene().roots)
        root->forEachInTree([&](engine::GameObject& o) {
            const Localize* loc = o.getComponent<Localize>();
            if (!loc) return;
            const std::string path = o.path();
            const engine::Text* label = o.getComponent<engine::Text>();
            const engine::RectTransform* rect = o.getComponent<engine::RectTransform>();
            ASSERT_TRUE(label && rect) << path << ": a Localize on an object with no Text or no RectTransform";
            const std::string value = LocalizBase::GetLocalizedString(loc->localizationKey);
            EXPECT_FALSE(value.empty()) << path << ": the " << c.language.name << " table has no '"
                                        << loc->localizationKey << "'";
            if (value.empty()) return;
            if (o.live()) {
                EXPECT_EQ(label->text, MyGame::Localization::withLineBreaks(value)) << path << ": a live label shows its table's value";
            }
            labels.push_back({path, loc->localizationKey, MyGame::Localization::withLineBreaks(value), label, rect});
        });
    ASSERT_FALSE(labels.empty()) << c.scene << " has no localized label";

    for (int height : kScreenHeights) {
        engine::OffscreenRenderer picture(*world, height * 16 / 9, height, defaultFontsDir());
        engine::TextCache& texts = picture.scene().texts();
        for (const Found& f : labels) {
            const float scale = height / f.rect->canvas()->rect().height;
            const engine::Rect box = f.rect->screenRect();
            const std::string problem = misfit(texts, *f.label, f.text, box.width * scale, box.height * scale, scale);
            EXPECT_TRUE(problem.empty()) << c.scene << ", " << c.language.name << ", " << height << " lines: "
                                         << f.path << " ('" << f.key << "': \"" << f.text << "\"): " << problem;
        }
        texts.endFrame();
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LabelsFit, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.scene) + "_" + info.param.language.name;
});

} // namespace
