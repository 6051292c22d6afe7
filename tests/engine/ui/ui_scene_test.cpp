// Widgets loaded from scene files: fields, references and bindings.
#include "ui_world.hpp"

#include "engine/data/asset_error.hpp"
#include "engine/services/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_testing;

namespace {

// Each test loads a scene file into the world that UiWorld builds, then looks widgets up by path.
// The scene name doubles as the second argument of loadSceneFile, and load errors later report
// that name as their file.
class UiScene : public UiWorld {
protected:
    void load(const std::string& name) { world.loadSceneFile(HADAL_TEST_FIXTURES "/ui_assets/scenes/" + name + ".json", name); }
    template <class T>
    T& part(const std::string& path) {
        // Paths start below the second root, so a fixture scene must keep its canvas at index 1.
        GameObject* o = world.scene().roots[1]->findPath(path);
        EXPECT_NE(o, nullptr) << path;
        T* t = o ? o->getComponent<T>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
};

} // namespace

TEST_F(UiScene, BindingsFromTheSceneRunInOrderFromPointerKeyAndGamepad) {
    load("menu");
    const Rect r = part<RectTransform>("Pause").screenRect();
    // A 140 unit square set 48 in from the right and top edges: x is 1092 and y is 532, with y
    // counted upwards.
    EXPECT_EQ(r, (Rect{1280 - 48 - 140, 720 - 48 - 140, 140, 140})) << "laid out on the 1280 x 720 canvas";

    tap(r.center());
    // Probe describes First before Second, so this reversed order can only come from the binding
    // list in the scene.
    EXPECT_EQ(take(), (Lines{"game.Second", "game.First"}));
    input().keyDown("Escape");
    // Key and gamepad go down before the same frame, and each runs the whole list, giving four
    // lines.
    input().gamepadDown("Start");
    frame();
    EXPECT_EQ(take(), (Lines{"game.Second", "game.First", "game.Second", "game.First"}));

    // A binding to a method nobody has does nothing, and says so.
    input().keyDown("F1");
    frame();
    EXPECT_EQ(take(), Lines{});
    EXPECT_TRUE(world.log().contains("Canvas/Broken")) << "names the button";
    EXPECT_TRUE(world.log().contains("'Missing'")) << "names the method";
}

TEST_F(UiScene, LoadedValuesAreKeptInRangeAndReferencesResolved) {
    load("menu");
    EXPECT_EQ(part<Image>("Health/Fill").fillAmount(), 1);
    EXPECT_EQ(part<Image>("Sound/Check").fillAmount(), 0);
    EXPECT_EQ(part<Image>("Health/Fill").fillMethod, FillMethod::Horizontal);

    Slider& health = part<Slider>("Health");
    EXPECT_EQ(health.value(), 50);
    // The fill is full at 50, so 50 is the top of the range. Below, 12.4 rounds to 12, and 12 / 50
    // gives 0.24.
    EXPECT_FLOAT_EQ(part<RectTransform>("Health/Fill").anchorMax.x, 1) << "the fill is synced when the slider joins";
    health.setValue(12.4f);
    EXPECT_EQ(health.value(), 12);
    EXPECT_FLOAT_EQ(part<RectTransform>("Health/Fill").anchorMax.x, 0.24f);

    Toggle& sound = part<Toggle>("Sound");
    EXPECT_FALSE(sound.isOn());
    EXPECT_FALSE(part<Image>("Sound/Check").enabled) << "an off toggle hides its graphic";
    tap(part<RectTransform>("Sound").screenRect().center());
    EXPECT_TRUE(sound.isOn());
    EXPECT_TRUE(part<Image>("Sound/Check").enabled);
    EXPECT_EQ(take(), (Lines{"game.First"}));

    const Text& score = part<Text>("Score");
    EXPECT_EQ(score.text, "Счёт\n0");
    EXPECT_EQ(score.alignment, TextAlignment::MiddleCenter);
    EXPECT_TRUE(score.bold);
    EXPECT_FALSE(score.wrap);
    // A strip 80 high across the full canvas width, touching the top edge: 640 + 80 = 720.
    EXPECT_EQ(part<RectTransform>("Score").screenRect(), (Rect{0, 640, 1280, 80}));
}

TEST_F(UiScene, BadWidgetFieldsAreLoadErrorsNamingFileAndField) {
    struct Case {
        const char* scene;
        const char* path;
        const char* mentions;
    };
    const Case cases[] = {
        {"bad_alignment", "/objects/0/components/0/alignment", "middleCenter"},
        {"bad_fill", "/objects/0/components/0/fillAmount", "number"},
    };
    // Loading has to throw. A scene that loads is recorded as a failure, and the loop still goes
    // on to the next case.
    for (const Case& c : cases) {
        try {
            load(c.scene);
            ADD_FAILURE() << c.scene << " loaded";
        } catch (const AssetError& e) {
            // The error carries the name given to load(), not the path on disk.
            EXPECT_EQ(e.file, c.scene);
            EXPECT_EQ(e.path, c.path);
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}
