// The sprite fades and the boss warning's radar.
#include "../support/run_world.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "game/run/fades.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// Ten of these frames make one fade step, so two steps of a fade do not fall into one frame and
// get counted as one change.
constexpr float kDt = 0.005f; // frames short enough to see every 0.05 s step

struct Faded {
    testing_support::RunWorld rw;
    SpriteRenderer* sprite = nullptr;
    transition* fade = nullptr;

    explicit Faded(float index, Color tint = {0.2f, 0.4f, 0.6f, 0.9f}) {
        GameObject& o = rw.world.createObject("Overlay");
        sprite = &o.addComponent<SpriteRenderer>();
        sprite->color = tint;
        fade = &o.addComponent<transition>();
        fade->index = index;
        rw.frames(1, kDt); // on start
    }

    // Starts a fade and lists the opacities it writes, one per change seen
    // after a frame, with the time of the last one.
    struct Written {
        std::vector<float> values;
        float lastAt = 0;
    };
    // The default 300 frames cover 1.5 s, half a second more than the 1 s a fade out needs.
    Written run(void (transition::*start)(), int frames = 300) {
        Written w;
        (fade->*start)();
        // Recorded without a comparison, because the first write can equal the old opacity: a fade
        // out from index 1 writes 1 over 1 and still counts as the first of its 21 values.
        w.values.push_back(sprite->color.a); // the first value is written at once
        for (int f = 1; f <= frames; ++f) {
            rw.frames(1, kDt);
            if (sprite->color.a != w.values.back()) {
                w.values.push_back(sprite->color.a);
                w.lastAt = static_cast<float>(f) * kDt;
            }
        }
        return w;
    }
};

} // namespace

TEST(FadesTransition, StartSetsTheOpacityToIndexAndKeepsTheTint) {
    Faded f(0.3f);
    EXPECT_EQ(f.sprite->color, (Color{0.2f, 0.4f, 0.6f, 0.3f}));
}

TEST(FadesTransition, EachFadeWritesItsFixedStepsAndOnlyTheAlpha) {
    // writes includes the value set at once, so the waits number one fewer: 19 writes take 18
    // waits of 0.05 s, ending at 0.9 s, and 21 writes take 20 waits, ending at 1 s.
    struct Case {
        const char* name;
        void (transition::*start)();
        float index;
        std::size_t writes;
        float first, last, lastAt;
    };
    const Case cases[] = {
        // 0.05f summed twenty times is just over 1, so the fade in stops at 0.95.
        {"fade in", &transition::StartBlackout, 0, 19, 0.05f, 0.95f, 0.9f},
        {"fade in from opaque starts low", &transition::StartBlackout, 1, 19, 0.05f, 0.95f, 0.9f},
        // ...and the fade out ends a hair below 0.
        {"fade out", &transition::StartDawn, 1, 21, 1.0f, 0.0f, 1.0f},
        {"fade out of a hidden sprite flashes opaque first", &transition::StartDawn, 0, 21, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Faded f(c.index);
        const auto w = f.run(c.start);
        ASSERT_EQ(w.values.size(), c.writes);
        EXPECT_FLOAT_EQ(w.values.front(), c.first);
        EXPECT_NEAR(w.values.back(), c.last, 1e-5);
        // Each wait ends on a whole frame, so a step may last one frame longer.
        EXPECT_GE(w.lastAt, c.lastAt - kDt);
        EXPECT_LE(w.lastAt, c.lastAt + static_cast<float>(c.writes) * kDt);
        for (std::size_t i = 1; i < w.values.size(); ++i)
            EXPECT_NEAR(std::abs(w.values[i] - w.values[i - 1]), 0.05f, 1e-5) << "step " << i;
        EXPECT_EQ(f.sprite->color.r, 0.2f);
        EXPECT_EQ(f.sprite->color.g, 0.4f);
        EXPECT_EQ(f.sprite->color.b, 0.6f);
    }
}

TEST(FadesTransition, TheLastValuesAreTheSinglePrecisionSums) {
    Faded in(0);
    const auto up = in.run(&transition::StartBlackout);
    EXPECT_LT(up.values.back(), 1.0f);
    // The sum is built by the same eighteen additions as the fade's, since 19 * 0.05f may round
    // differently and the comparison is exact.
    float v = 0.05f;
    for (int i = 1; i < 19; ++i) v += 0.05f;
    EXPECT_EQ(up.values.back(), v);

    Faded out(1);
    const auto down = out.run(&transition::StartDawn);
    EXPECT_NE(down.values.back(), 0.0f);
    EXPECT_LT(std::abs(down.values.back()), 1e-6f);
}

TEST(FadesTransition, AFadeStartedWhilePausedShowsItsFirstValueAndHolds) {
    Faded f(1);
    f.rw.world.clock().timeScale = 0;
    // The first value is written inside the call, so it shows even with the clock stopped; the
    // waits between steps run on scaled time and hold.
    f.fade->StartBlackout();
    EXPECT_FLOAT_EQ(f.sprite->color.a, 0.05f);
    f.rw.frames(100, kDt);
    EXPECT_FLOAT_EQ(f.sprite->color.a, 0.05f);
    f.rw.world.clock().timeScale = 1;
    // 12 frames are 0.06 s: past the first wait at 0.05 s but short of the second at 0.1 s, so
    // exactly one step is added.
    f.rw.frames(12, kDt); // a little over one step
    EXPECT_FLOAT_EQ(f.sprite->color.a, 0.1f);
}

TEST(FadesTransition, TwoFadesOfOneSpriteRunSideBySide) {
    Faded f(0);
    f.fade->StartBlackout();
    // The offset of 0.025 s keeps the two fades' writes apart. From here the sprite shows 1 at
    // once, then 0.1 from the fade in, 0.95 from the fade out and 0.15 from the fade in, as each
    // goes on from its own value.
    f.rw.frames(5, kDt); // half a step later
    const auto w = f.run(&transition::StartDawn);
    ASSERT_GE(w.values.size(), 4u);
    const float expected[] = {1.0f, 0.1f, 0.95f, 0.15f}; // each shows what it wrote last
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(w.values[i], expected[i], 1e-5) << i;
    EXPECT_NEAR(f.sprite->color.a, 0.0f, 1e-6) << "the fade out ends last";
}

TEST(FadesTransition, WithoutASpriteNothingHappens) {
    testing_support::RunWorld rw;
    auto& t = rw.world.createObject("Bare").addComponent<transition>();
    rw.frames(1, kDt);
    t.StartBlackout();
    t.StartDawn();
    rw.frames(300, kDt);
    SUCCEED();
}

// --- the radar -------------------------------------------------------------------

namespace {
// A radar controller like the game's: the trigger starts a sweep whose end calls Jatemneniya.
const char* const kRadarController = R"({
  "parameters": { "Active_radar": "trigger" },
  "entry": "Idle",
  "states": {
    "Idle": { "clip": { "length": 1, "loop": true } },
    "Sweep": { "clip": { "length": 0.5, "events": [ { "time": 0.5, "method": "Jatemneniya" } ] } }
  },
  "transitions": [
    { "from": "Idle", "to": "Sweep", "trigger": "Active_radar" },
    { "from": "Sweep", "to": "Idle", "atEnd": true }
  ]
})";

struct Radar {
    // Declared before rw, whose initialiser writes the controller into these assets; members are
    // built in the order of declaration.
    testing_support::ScratchAssets assets;
    testing_support::RunWorld rw{withRadar(assets)};
    radar_script* radar = nullptr;
    SpriteRenderer *caption = nullptr, *marker = nullptr;

    static engine::WorldOptions withRadar(const testing_support::ScratchAssets& a) {
        a.write("animations/radar/radar.json", kRadarController);
        return a.options();
    }
    explicit Radar(bool animated = true) {
        caption = &hidden("Caption");
        marker = &hidden("Marker");
        auto o = std::make_unique<GameObject>("Radar");
        if (animated) o->addComponent<Animator>().controller = "radar/radar"; // before it goes live
        radar = &o->addComponent<radar_script>();
        // Both targets are looked up by name, so they must be created before this point, and the
        // references are set before the radar goes live and its start reads them.
        radar->radar_text.reset(rw.world.findByName("Caption"));
        radar->Enemyyy.reset(rw.world.findByName("Marker"));
        rw.world.addToScene(std::move(o));
        rw.frames(1, kDt);
    }
    SpriteRenderer& hidden(const std::string& name) {
        GameObject& o = rw.world.createObject(name);
        auto& s = o.addComponent<SpriteRenderer>();
        o.addComponent<transition>().index = 0;
        return s;
    }
};
} // namespace

TEST(FadesRadar, StartResolvesTheCaptionAndMarkerFades) {
    Radar r;
    EXPECT_TRUE(r.radar->radaranimator);
    ASSERT_TRUE(r.radar->rad1);
    ASSERT_TRUE(r.radar->rad4);
    EXPECT_EQ(&r.radar->rad1->gameObject(), r.rw.world.findByName("Caption"));
    EXPECT_EQ(&r.radar->rad4->gameObject(), r.rw.world.findByName("Marker"));
}

TEST(FadesRadar, TheSweepsEndFadesTheWarningOut) {
    Radar r;
    r.radar->rad1->StartBlackout();
    r.radar->rad4->StartBlackout();
    r.radar->RadarAnim();
    r.rw.frames(2, kDt);
    EXPECT_TRUE(r.radar->radaranimator->isInState("Sweep"));
    // 92 frames have passed, 0.46 s of the 0.5 s sweep. The fade in has then reached about 0.5, or
    // a little less if its waits ran a frame long, which the lower bound of 0.4 allows for.
    r.rw.frames(90, kDt); // to just before the sweep's end
    EXPECT_LT(r.caption->color.a, 1.0f);
    EXPECT_GT(r.caption->color.a, 0.4f);
    r.rw.frames(20, kDt); // the event: both flash opaque and fade out
    EXPECT_GT(r.caption->color.a, 0.85f);
    EXPECT_GT(r.marker->color.a, 0.85f);
    // Fade in and fade out overlap on each sprite. The fade in ends near 0.9 s while the fade out,
    // begun near 0.5 s, runs to about 1.5 s, so its near-zero value is the one left.
    r.rw.frames(300, kDt);
    EXPECT_NEAR(r.caption->color.a, 0.0f, 1e-6);
    EXPECT_NEAR(r.marker->color.a, 0.0f, 1e-6);
    EXPECT_TRUE(r.radar->radaranimator->isInState("Idle"));
}

TEST(FadesRadar, WithoutAnAnimatorTheWarningStillFadesOnRequest) {
    Radar r(false);
    r.radar->RadarAnim(); // nothing to play
    // Called directly in place of the sweep's event. Each fade out writes 1 at once, so no frame
    // is needed before the checks.
    r.radar->Jatemneniya();
    EXPECT_EQ(r.caption->color.a, 1.0f);
    EXPECT_EQ(r.marker->color.a, 1.0f);
}
