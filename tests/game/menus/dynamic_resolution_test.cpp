// The render scale follows the frame rate: one step a review, reviews half a
// second of game time apart, in single precision; scale 1 is the window's
// picture, and a resize or a scene change carries the applied scale on. The
// diagnostic line follows every step, and F3 shows or hides it in any scene.
#include "../support/run_world.hpp"

#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/services/screen_service.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/menus/dynamic_resolution.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using game::DynamicResolution;

namespace {

constexpr float kSlow = 0.05f;   // 20 frames a second: below MinFPS
constexpr float kFast = 0.01f;   // 100 a second: above MaxFPS
constexpr float kSteady = 0.02f; // 50 a second: between the two, changes nothing

// One resolution object on a 1920 x 1080 picture, as the scenes carry it.
class Resolution : public ::testing::Test {
public:
    Resolution() { screen().setWindowSize(1920, 1080); }

    // Adds the object; its start runs at the next frame.
    DynamicResolution& add(float curScale = 1, float delay = 0) {
        GameObject& o = world().createObject("ResolutionOverlay");
        o.addComponent<Canvas>().sortOrder = 100;
        GameObject& line = o.addChild(std::make_unique<GameObject>("Line"));
        line.addComponent<RectTransform>();
        text = &line.addComponent<Text>();
        text->enabled = false;
        auto& d = o.addComponent<DynamicResolution>();
        d.screenText.reset(text);
        d.CurScale = curScale;
        d.Delay = delay;
        return d;
    }
    // Runs steady frames until a frame of `frameTime` is the one a review sees, then that frame.
    void review(const DynamicResolution& d, float frameTime) {
        while (static_cast<float>(world().clock().time() + frameTime) <= d.nextReview()) frame(kSteady);
        frame(frameTime);
    }
    void frame(float seconds) { world().frame(seconds); }
    void pressF3() {
        world().ui().input().keyDown("F3");
        frame(kSteady);
        world().ui().input().keyUp("F3");
        frame(kSteady);
    }
    std::string size() { return std::to_string(screen().renderWidth()) + "x" + std::to_string(screen().renderHeight()); }
    World& world() { return run.world; }
    ScreenService& screen() { return world().screen(); }

    testing_support::RunWorld run;
    Text* text = nullptr;
};

TEST_F(Resolution, StartAsksForSixtyWithoutSyncAndLeavesTheResolutionAlone) {
    DynamicResolution& d = add(0.7f, 5);
    screen().setVSyncCount(1);
    frame(kSteady);
    EXPECT_EQ(screen().vSyncCount(), 0);
    EXPECT_EQ(screen().targetFrameRate(), 60);
    EXPECT_EQ(d.mainRes(), (Vec2{1920, 1080}));
    EXPECT_EQ(d.nextReview(), 5.0f) << "the first review waits for Delay";
    EXPECT_EQ(d.longestFrame(), 1.0f / 40.0f);
    EXPECT_EQ(d.quickFrame(), 1.0f / 55.0f);
    EXPECT_EQ(d.CurScale, 0.7f);
    EXPECT_FALSE(screen().resolutionScale()) << "whatever CurScale holds, nothing is applied at start";
    EXPECT_EQ(size(), "1920x1080");
}

// Each row is a run of reviews that all see the same frame time, and the line after the last.
TEST_F(Resolution, StepsOnePerReviewBetweenHalfAndFullScale) {
    DynamicResolution& d = add();
    frame(kSteady);
    const struct {
        const char* what;
        float frameTime;
        int reviews;
        const char* line;
    } walk[] = {
        {"a slow frame: one step down", kSlow, 1, "X 1824 / Y 1026 / scale 0.95 / 0.05"},
        {"ten in all end just under half, and 1080 truncates to 539", kSlow, 9,
         "X 959 / Y 539 / scale 0.49999988 / 0.05"},
        {"at the floor nothing more", kSlow, 3, "X 959 / Y 539 / scale 0.49999988 / 0.05"},
        {"exactly 1/MinFPS is not slow", 1.0f / 40.0f, 2, "X 959 / Y 539 / scale 0.49999988 / 0.025"},
        {"exactly 1/MaxFPS is not fast", 1.0f / 55.0f, 2, "X 959 / Y 539 / scale 0.49999988 / 0.018181818"},
        {"between the limits nothing changes", kSteady, 2, "X 959 / Y 539 / scale 0.49999988 / 0.02"},
        {"a fast frame: one step up", kFast, 1, "X 1055 / Y 593 / scale 0.5499999 / 0.01"},
        {"ten up in all return to exactly 1", kFast, 9, "X 1920 / Y 1080 / scale 1 / 0.01"},
        {"at 1 nothing more", kFast, 3, "X 1920 / Y 1080 / scale 1 / 0.01"},
        {"exactly 1/MinFPS at full scale", 1.0f / 40.0f, 1, "X 1920 / Y 1080 / scale 1 / 0.025"},
        {"just over 1/MinFPS steps down", std::nextafter(1.0f / 40.0f, 1.0f), 1,
         "X 1824 / Y 1026 / scale 0.95 / 0.025000002"},
        {"just under 1/MaxFPS steps up", std::nextafter(1.0f / 55.0f, 0.0f), 1,
         "X 1920 / Y 1080 / scale 1 / 0.018181816"},
    };
    for (const auto& row : walk) {
        SCOPED_TRACE(row.what);
        for (int i = 0; i < row.reviews; ++i) review(d, row.frameTime);
        EXPECT_EQ(text->text, row.line);
    }
    EXPECT_EQ(d.CurScale, 1.0f);
    EXPECT_EQ(screen().resolutionScale(), 1.0f);
}

// The first frame of a scene follows its load; a slow one says nothing about drawing.
TEST_F(Resolution, TheFrameItStartsInIsNotReviewed) {
    DynamicResolution& d = add();
    frame(0.3f); // the start, after a long load
    EXPECT_EQ(d.CurScale, 1.0f);
    EXPECT_FALSE(screen().resolutionScale());
    frame(kSlow); // a slow frame of drawing is reviewed
    EXPECT_EQ(d.CurScale, 0.95f);
}

TEST_F(Resolution, ReviewsComeHalfASecondApartAfterTheDelay) {
    DynamicResolution& d = add(1, 1);
    // Slow frames of a quarter second: time 0.25, 0.5, ... The first review
    // needs time past Delay (1.25), the next time past the review's time + 0.5.
    const float want[] = {1, 1, 1, 1, 0.95f, 0.95f, 0.95f, 0.9f, 0.9f, 0.9f, 0.84999996f};
    for (std::size_t i = 0; i < std::size(want); ++i) {
        frame(0.25f);
        EXPECT_EQ(d.CurScale, want[i]) << "at game time " << world().clock().time();
    }
    EXPECT_EQ(d.nextReview(), 3.25f);
}

// A scene that starts while time stands still (a paused run's way out, say):
// its due review runs once with a frame time of 0, then none until time moves.
TEST_F(Resolution, AtTimeScaleZeroOneDueReviewRunsAndThenNoneUntilTimeMoves) {
    for (int i = 0; i < 10; ++i) frame(kSteady); // game time 0.2
    world().clock().timeScale = 0;
    DynamicResolution& d = add(0.9f, 0.1f);
    for (int i = 0; i < 30; ++i) frame(kSlow); // more than a second of real time, none of game time
    EXPECT_EQ(d.CurScale, 0.95f) << "one step up from the review that was due";
    EXPECT_EQ(text->text, "X 1824 / Y 1026 / scale 0.95 / 0") << "the line is still written, frame time 0";
    world().clock().timeScale = 1;
    review(d, kFast);
    EXPECT_EQ(d.CurScale, 1.0f);
}

TEST_F(Resolution, AResizedWindowIsTheNewFullSize) {
    DynamicResolution& d = add();
    frame(kSteady);
    screen().setWindowSize(1280, 720);
    frame(kSteady);
    EXPECT_EQ(d.mainRes(), (Vec2{1280, 720}));
    EXPECT_FALSE(screen().resolutionScale()) << "with no scale applied the target follows the window by itself";
    EXPECT_EQ(size(), "1280x720");

    review(d, kSlow);
    review(d, kSlow);
    EXPECT_EQ(size(), "1152x648");
    screen().setWindowSize(2560, 1440); // maximised
    frame(kSteady);
    EXPECT_EQ(d.mainRes(), (Vec2{2560, 1440}));
    EXPECT_EQ(size(), "2304x1296") << "the scale applies to the new size at once, not at the next step";
    EXPECT_EQ(d.CurScale, 0.9f);
    review(d, kFast);
    EXPECT_EQ(size(), "2432x1368");
    EXPECT_EQ(text->text, "X 2432 / Y 1368 / scale 0.95 / 0.01");
}

TEST_F(Resolution, ARateNotAboveZeroIsReportedAndNothingChanges) {
    const struct {
        int32_t minFps, maxFps;
    } cases[] = {{0, 55}, {40, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "MinFPS " << c.minFps << ", MaxFPS " << c.maxFps);
        testing_support::RunWorld fresh;
        fresh.world.screen().setWindowSize(1920, 1080);
        GameObject& o = fresh.world.createObject("Overlay");
        auto& d = o.addComponent<DynamicResolution>();
        d.MinFPS = c.minFps;
        d.MaxFPS = c.maxFps;
        for (int i = 0; i < 40; ++i) fresh.world.frame(kSlow);
        EXPECT_EQ(d.CurScale, 1.0f);
        EXPECT_FALSE(fresh.world.screen().resolutionScale());
        bool reported = false;
        for (const auto& line : fresh.world.log().captured())
            reported |= line.level == LogLevel::Warning && line.text.find("'Overlay'") != std::string::npos &&
                        line.text.find("MinFPS") != std::string::npos;
        EXPECT_TRUE(reported);
    }
}

TEST_F(Resolution, F3ShowsAndHidesTheLineWhichIsWrittenEitherWay) {
    add();
    frame(kSteady);
    EXPECT_FALSE(text->enabled) << "hidden at first";
    EXPECT_EQ(text->text, "X 1920 / Y 1080 / scale 1 / 0.02") << "written while hidden";
    pressF3();
    EXPECT_TRUE(text->enabled);
    EXPECT_TRUE(screen().diagnosticsShown());
    frame(kSteady); // holding no key changes nothing
    EXPECT_TRUE(text->enabled);
    pressF3();
    EXPECT_FALSE(text->enabled);
}

// --- across scenes -------------------------------------------------------------

// A later scene's object carries on from the scale the screen renders at; its
// own CurScale counts only while no scale has been applied.
TEST_F(Resolution, ANewSceneCarriesOnFromTheAppliedScale) {
    testing_support::TempDir dir("hadal-resolution");
    const auto scene = [&](float curScale) {
        const std::string file = (dir / ("next" + std::to_string(curScale) + ".json")).string();
        std::ofstream(file) << R"({ "objects": [ { "name": "ResolutionOverlay", "components": [
            { "type": "Canvas", "sortOrder": 100 },
            { "type": "DynamicResolution", "screenText": { "object": "ResolutionOverlay/Line" }, "CurScale": )"
                            << curScale << R"( } ],
          "children": [ { "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] })";
        return file;
    };
    const auto next = [&](float curScale) {
        world().loadSceneFile(scene(curScale), "Next");
        frame(kSteady);
        auto* d = world().findObjectOfType<DynamicResolution>();
        text = d->screenText.get();
        return d;
    };

    DynamicResolution* d = next(0.8f);
    EXPECT_EQ(d->CurScale, 0.8f) << "nothing applied yet: the scene's value counts";
    EXPECT_FALSE(screen().resolutionScale());

    review(*d, kSlow);
    review(*d, kSlow);
    ASSERT_EQ(screen().resolutionScale(), 0.7f);
    pressF3();
    d = next(1);
    EXPECT_EQ(d->CurScale, 0.7f) << "not back to 1 while the screen renders at 0.7";
    EXPECT_EQ(size(), "1344x756") << "and the start changes nothing";
    EXPECT_TRUE(text->enabled) << "the overlay stays shown";
    review(*d, kFast);
    EXPECT_EQ(d->CurScale, 0.75f);

    screen().setWindowSize(1280, 720); // during the scene change
    d = next(1);
    EXPECT_EQ(d->CurScale, 0.75f);
    EXPECT_EQ(size(), "960x540") << "the target follows the window that changed meanwhile";
}

// The game's own three scenes, run headless as the front end runs them.
class ResolutionInShippedScenes : public ::testing::Test {
public:
    ResolutionInShippedScenes() {
        hadal::GameWorldSetup s;
        s.assetsDir = hadal::defaultAssetsDir();
        s.captureLog = true;
        world = hadal::makeGameWorld(s);
        world->screen().setWindowSize(1920, 1080);
    }
    // The scene at `index` after its first frame, a steady one that no review acts on.
    DynamicResolution& open(int index) {
        world->loadSceneNow(index);
        world->frame(kSteady);
        const std::vector<DynamicResolution*> all = world->findObjectsOfType<DynamicResolution>();
        EXPECT_EQ(all.size(), 1u) << "in " << world->scene().name;
        return *all.front();
    }
    std::unique_ptr<World> world;
};

TEST_F(ResolutionInShippedScenes, EachCarriesOneHiddenLineAboveEverything) {
    for (int index = 0; index < 3; ++index) {
        DynamicResolution& d = open(index);
        SCOPED_TRACE(world->scene().name);
        const Text* line = d.screenText.get();
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->enabled);
        EXPECT_EQ(line->text.rfind("X 1920 / Y 1080 / scale 1 / ", 0), 0u) << line->text;
        EXPECT_GE(d.Delay, 1.0f) << "the start-up frames must not count";
        const Canvas* own = Canvas::enclosing(d.gameObject());
        ASSERT_NE(own, nullptr);
        for (const Canvas* c : world->findObjectsOfType<Canvas>())
            if (c != own) {
                EXPECT_LT(c->sortOrder, own->sortOrder) << c->gameObject().path();
            }
    }
}

// Headless frames are 1/60 s, between the limits at full scale: screenshots and
// benchmarks draw at the picture's size whatever the scene.
TEST_F(ResolutionInShippedScenes, HeadlessFramesNeverChangeTheResolution) {
    for (int index = 0; index < 3; ++index) {
        open(index);
        for (int i = 0; i < 180; ++i) world->frame(hadal::kHeadlessFrame);
        EXPECT_FALSE(world->screen().resolutionScale()) << world->scene().name;
        EXPECT_EQ(world->screen().renderWidth(), 1920);
    }
}

TEST_F(ResolutionInShippedScenes, TheScaleAndTheOverlayLastFromSceneToScene) {
    DynamicResolution* d = &open(0);
    while (world->clock().time() < 2) world->frame(0.1f); // slow frames past the start-up delay
    const float lowered = d->CurScale;
    ASSERT_LT(lowered, 1.0f);
    world->ui().input().keyDown("F3");
    world->frame(hadal::kHeadlessFrame);
    world->ui().input().keyUp("F3");
    for (int index : {1, 2, 0}) {
        d = &open(index);
        SCOPED_TRACE(world->scene().name);
        EXPECT_EQ(d->CurScale, lowered);
        EXPECT_TRUE(d->screenText.get()->enabled);
    }
}

} // namespace
