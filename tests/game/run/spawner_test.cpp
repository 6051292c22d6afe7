// The level director: bands, stage presets and guards, countdowns, tuning,
// the boss stage, the overlay fades and the boss warning.
#include "../support/run_world.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "game/run/fades.hpp"
#include "game/run/pickup_movers.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/spawner.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// Mover kinds this test needs before their real classes are written: each
// registers under the name of its slot's type, which is all the director checks.
template <std::size_t Slot>
class StandInMover : public Speed {
public:
    HADAL_COMPONENT(StandInMover)
    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name(kTemplateSlots[Slot].moverType);
    }
};

using MoverMaker = Speed& (*)(GameObject&);
template <std::size_t... I>
constexpr std::array<MoverMaker, sizeof...(I)> standInMakers(std::index_sequence<I...>) {
    return {{[](GameObject& g) -> Speed& { return g.addComponent<StandInMover<I>>(); }...}};
}
constexpr auto kStandIns = standInMakers(std::make_index_sequence<kTemplateSlots.size()>{});

std::size_t slot(const std::string& behaviourField) {
    for (std::size_t i = 0; i < kTemplateSlots.size(); ++i)
        if (behaviourField == kTemplateSlots[i].behaviourField) return i;
    ADD_FAILURE() << "no slot " << behaviourField;
    return 0;
}

// One list per stage, each with one wave template named after it.
const char* const kWaveNames[] = {"Star", "Metal", "Fugu", "Kus", "Angler", "FishSpeed",
                                  "Pirate", "Shark", "BossWave", "Final"};

// A run with a score, a director fed with every template, the overlays, the
// warning's caption, marker and radar, and the (inactive) boss.
struct Director {
    testing_support::RunWorld rw;
    ScoreMeneger* score = nullptr;
    Spawner* director = nullptr;
    GameObject* self = nullptr;
    GameObject* boss = nullptr;
    std::array<Speed*, kTemplateSlots.size()> movers{};
    std::map<std::string, SpriteRenderer*> sprites; // overlays and the warning, by object name

    explicit Director(float startSpeeds = 1.5f) {
        score = &rw.world.createObject("Score").addComponent<ScoreMeneger>();
        self = &rw.world.createObject("Spawner");
        self->local.x = 12;
        self->local.y = -1.5f;
        self->local.rotation = 30; // waves still come unturned
        director = &self->addComponent<Spawner>();
        Spawner& d = *director;

        for (std::size_t i = 0; i < kTemplateSlots.size(); ++i) {
            GameObject& t = rw.templ(std::string("slots/") + kTemplateSlots[i].templateField,
                                     kTemplateSlots[i].templateField);
            Speed& m = i == slot("bulletscript") ? t.addComponent<BulletScript>()
                       : i == slot("healthhp")   ? t.addComponent<Health_skript>()
                       : i == slot("money")      ? t.addComponent<Money_Skript>()
                                                 : kStandIns[i](t);
            m.speed = startSpeeds;
            movers[i] = &m;
            d.slots.templates[i].reset(&t);
        }

        VariantList* lists[] = {&d.StarVariants,     &d.MetalVariants, &d.FuguVariants, &d.KusVariedls,
                                &d.anglerVaredls,    &d.FishSpeedVaredls, &d.PiratEnemyVaredls,
                                &d.SharkVaredls,     &d.VaredlsNingth, &d.FinalVaribls};
        for (std::size_t i = 0; i < std::size(kWaveNames); ++i)
            lists[i]->emplace_back(&rw.templ(std::string("waves/") + kWaveNames[i], kWaveNames[i]));

        d.black.reset(&overlay("Dark", 0));
        d.lightup1.reset(&overlay("Light1", 1));
        d.lightup2.reset(&overlay("Light2", 1));
        d.lightup3.reset(&overlay("Light3", 1));
        d.radar_text.reset(&overlay("Caption", 0));
        d.Enemyyy.reset(&overlay("Marker", 0));
        GameObject& radar = rw.world.createObject("Radar");
        auto& r = radar.addComponent<radar_script>();
        r.radar_text = d.radar_text;
        r.Enemyyy = d.Enemyyy;
        d.golova.reset(&radar);
        boss = &rw.world.createObject("Boss");
        boss->setActive(false);
        d.Boss.reset(boss);

        d.decreaseTime = 0.25f;
        d.startTimeBtwSpawn = 2;
    }

    GameObject& overlay(const std::string& name, float index) {
        GameObject& o = rw.world.createObject(name);
        sprites[name] = &o.addComponent<SpriteRenderer>();
        o.addComponent<transition>().index = index;
        return o;
    }

    // One frame at this score.
    void at(int32_t s, int frames = 1, float dt = 0.01f) {
        score->score = s;
        rw.frames(frames, dt);
    }
    float& speed(const std::string& behaviourField) { return movers[slot(behaviourField)]->speed; }
    float alpha(const std::string& name) { return sprites.at(name)->color.a; }
    int waves(const std::string& name) { return rw.count(name); }
    int allWaves() {
        int n = 0;
        for (const char* w : kWaveNames) n += waves(w);
        return n;
    }
};

float plus(float a, float b) { return a + b; } // the director's arithmetic, in single precision

} // namespace

// --- bands -----------------------------------------------------------------------

TEST(SpawnerBands, EachScoreRunsTheStageOfItsBandAndSpawnsOnEntry) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Star"},          {200, "Star"},      {201, "Metal"},   {400, "Metal"},     {401, "Fugu"},
        {600, "Fugu"},        {601, "Kus"},       {800, "Kus"},     {801, "Metal"},     {1000, "Metal"},
        {1001, "Angler"},     {1200, "Angler"},   {1201, "FishSpeed"}, {1400, "FishSpeed"}, {1401, "Pirate"},
        {1600, "Pirate"},     {1601, "Shark"},    {1800, "Shark"},  {1801, "Metal"},    {2000, "Metal"},
        {2001, "BossWave"},   {2430, "BossWave"}, {2431, "Final"},  {100000, "Final"},
    };
    for (const auto& [s, wave] : cases) {
        SCOPED_TRACE(testing::Message() << "score " << s);
        Director d;
        d.at(s);
        EXPECT_EQ(d.waves(wave), 1);
        EXPECT_EQ(d.allWaves(), 1);
        for (const auto& r : d.rw.world.scene().roots)
            if (r->name == wave) {
                EXPECT_EQ(r->position(), (Vec2{12, -1.5f}));
                EXPECT_EQ(r->rotation(), 0.0f);
            }
    }
}

// --- per-spawn tuning ----------------------------------------------------------

namespace {
struct StageCase {
    int32_t score;
    const char* wave;
    float Spawner::*limit; // the limit this stage tests its interval against
    float interval;        // after the spawn
    std::vector<std::string> changed;
    float delta;
};

std::vector<std::string> metal(std::vector<std::string> also) {
    for (int i = 1; i <= 16; ++i) also.push_back("gren" + std::to_string(i));
    return also;
}
} // namespace

// Entered straight from a fresh run, so only the first stage's guard matches.
// Only the stage's own limit lets its test hold; the other two equal the
// interval, so a stage that tested the wrong limit would change nothing.
// Speeds start at 7 (the first stage's preset writes 7 again).
TEST(SpawnerStages, EachStageChangesItsIntervalAndExactlyItsListedSpeeds) {
    const auto minTime = &Spawner::minTime, minMetal = &Spawner::minMetalTime, minFinal = &Spawner::minFinalTime;
    const StageCase cases[] = {
        {0, "Star", minTime, 2.75f, {"money", "gren", "bulletscript"}, 0.1f},
        {201, "Metal", minMetal, 2.25f, metal({"money", "bulletscript"}), -0.1f},
        {401, "Fugu", minTime, 1.75f, {"money", "fish", "fish1", "fish2", "bulletscript"}, 0.1f},
        {601, "Kus", minMetal, 1.75f, {"money", "fish3", "bulletscript"}, -0.1f},
        {801, "Metal", minMetal, 2.25f, metal({"money", "bulletscript"}), 0.1f},
        {1001, "Angler", minMetal, 1.75f, {"money", "fish4", "bulletscript"}, -0.1f},
        {1201, "FishSpeed", minMetal, 2.25f, {"fish5", "money", "bulletscript"}, 0.1f},
        {1401, "Pirate", minMetal, 1.75f, {"pirat1", "pirat2", "money", "bulletscript"}, -0.1f},
        {1601, "Shark", minMetal, 2.25f, {"shark1", "shark2", "shark3", "money", "bulletscript"}, 0.1f},
        {1801, "Metal", minTime, 1.75f, metal({"money", "bulletscript"}), 0.1f},
        {2431, "Final", minFinal, 1.75f,
         {"gren", "bulletscript", "money", "fish", "fish1", "fish2", "fish3", "fish4", "fish5", "pirat1", "pirat2",
          "shark1", "shark2", "shark3", "healthhp"},
         0.13f},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score);
        Director d(7);
        const float seen = c.score <= 200 ? 3.0f : d.director->startTimeBtwSpawn; // the first stage's preset is 3
        for (float Spawner::*limit : {minTime, minMetal, minFinal}) d.director->*limit = seen;
        d.director->*c.limit = c.interval < seen ? seen - 1 : seen + 1;
        d.at(c.score);
        ASSERT_EQ(d.waves(c.wave), 1);
        EXPECT_FLOAT_EQ(d.director->startTimeBtwSpawn, c.interval);
        for (std::size_t i = 0; i < kTemplateSlots.size(); ++i) {
            const std::string name = kTemplateSlots[i].behaviourField;
            bool listed = false;
            for (const auto& n : c.changed) listed |= n == name;
            EXPECT_EQ(d.movers[i]->speed, listed ? plus(7, c.delta) : 7.0f) << name;
        }
    }
}

// The interval equal to the limit: no interval change and no speed change.
TEST(SpawnerTuning, AnIntervalAtItsLimitIsLeftAloneAndJustPastItIsTuned) {
    struct Case {
        int32_t score;
        float Spawner::*limit;
        float interval;   // the interval the stage sees
        float direction;  // the side of the interval where a passing limit lies, and where it moves
        float moneyDelta; // money's change per tuned spawn
    };
    const Case cases[] = {
        {0, &Spawner::minTime, 3, -1, 0.1f},         // preset interval 3, test >
        {201, &Spawner::minMetalTime, 2, +1, -0.1f}, // test <
        {601, &Spawner::minMetalTime, 2, -1, -0.1f}, // test >
        {2431, &Spawner::minFinalTime, 2, -1, 0.13f},
    };
    for (const Case& c : cases)
        for (bool atLimit : {true, false}) {
            SCOPED_TRACE(testing::Message() << "score " << c.score << (atLimit ? " at the limit" : " past it"));
            Director d(7);
            d.director->startTimeBtwSpawn = c.interval;
            d.director->*c.limit = atLimit ? c.interval : c.interval + c.direction * 0.5f;
            d.at(c.score);
            ASSERT_EQ(d.allWaves(), 1);
            if (atLimit) {
                EXPECT_EQ(d.director->startTimeBtwSpawn, c.interval);
                EXPECT_EQ(d.speed("money"), 7.0f);
            } else {
                EXPECT_EQ(d.director->startTimeBtwSpawn, c.interval + c.direction * 0.25f);
                EXPECT_EQ(d.speed("money"), plus(7, c.moneyDelta));
            }
        }
}

// --- presets and guards --------------------------------------------------------

// A whole run band by band (short frames, so after the first spawns of the
// shared countdowns nothing spawns until the final stage). Each stage writes
// its preset on its first frame and never again.
TEST(SpawnerPresets, EachStageWritesItsPresetOnceOnItsFirstFrame) {
    struct Step {
        int32_t score;
        int32_t counterAfter;
        std::vector<std::pair<std::string, float>> speeds;
    };
    const float f7 = 7, f107 = 10.7f;
    const std::vector<Step> run = {
        // spawns at once and speeds up by 0.1
        {0, 2, {{"bulletscript", plus(7, 0.1f)}, {"money", plus(7, 0.1f)}, {"gren", plus(7, 0.1f)}, {"fish", 1.5f}}},
        // spawns at once: money and the metal slow down by 0.1
        {201, 3, {{"bulletscript", plus(f107, -0.1f)}, {"money", plus(f107, -0.1f)}, {"gren1", plus(1.5f, -0.1f)}}},
        {401, 4, {{"bulletscript", f7}, {"money", f7}, {"fish", 1.5f}}},
        {601, 5, {{"bulletscript", f107}, {"money", f107}, {"fish3", f107}}},
        {801, 6, {{"bulletscript", f7}, {"money", f7}, {"gren16", plus(1.5f, -0.1f)}}},
        {1001, 7, {{"bulletscript", f107}, {"money", f107}, {"fish4", f107}}},
        {1201, 8, {{"bulletscript", f7}, {"money", f7}, {"fish5", f7}}},
        {1401, 9, {{"bulletscript", f107}, {"money", f107}, {"pirat1", 1.5f}}},
        {1601, 10, {{"bulletscript", f7}, {"money", f7}, {"shark1", 1.5f}}},
        {1801, 11, {{"bulletscript", f7}, {"money", f7}, {"gren1", f7}, {"gren16", f7}, {"gren", plus(7, 0.1f)}}},
        {2001, 11, {{"bulletscript", f7}, {"money", f7}}}, // no guard, no spawn yet
        // spawns at once: all fifteen at 7 + 0.13, the metal untouched
        {2431, 12, {{"gren", plus(7, 0.13f)}, {"fish", plus(7, 0.13f)}, {"pirat2", plus(7, 0.13f)},
                    {"shark3", plus(7, 0.13f)}, {"healthhp", plus(7, 0.13f)}, {"money", plus(7, 0.13f)},
                    {"gren1", f7}}},
    };
    Director d;
    d.director->decreaseTime = 0.5f;
    for (const Step& s : run) {
        SCOPED_TRACE(testing::Message() << "score " << s.score);
        d.at(s.score);
        EXPECT_EQ(d.director->stageCounter(), s.counterAfter);
        for (const auto& [name, v] : s.speeds) EXPECT_EQ(d.speed(name), v) << name;
        // A second frame in the band writes nothing again.
        for (const auto& [name, v] : s.speeds) d.speed(name) = 2.5f;
        d.at(s.score);
        for (const auto& [name, v] : s.speeds) EXPECT_EQ(d.speed(name), 2.5f) << name;
        EXPECT_EQ(d.director->stageCounter(), s.counterAfter);
        for (const auto& [name, v] : s.speeds) d.speed(name) = v;
    }
    EXPECT_EQ(d.waves("Star") + d.waves("Metal") + d.waves("Final"), 3);
    EXPECT_EQ(d.allWaves(), 3);
}

TEST(SpawnerPresets, AStageWhoseGuardDoesNotMatchSpawnsWithoutItsPreset) {
    Director d;
    d.at(0);   // the first stage: counter 2
    d.at(601); // the kus stage waits for 4
    EXPECT_EQ(d.waves("Kus"), 1);
    EXPECT_EQ(d.speed("fish3"), 1.5f);
    EXPECT_EQ(d.director->stageCounter(), 2);
    d.at(801); // and so does every later one
    EXPECT_EQ(d.speed("bulletscript"), plus(7, 0.1f));
    EXPECT_EQ(d.director->stageCounter(), 2);
}

// --- countdowns ----------------------------------------------------------------

TEST(SpawnerCountdown, WavesComeAfterWholeFramesAndTheOvershootIsDropped) {
    Director d;
    d.director->decreaseTime = 0.1f;
    std::vector<int> spawnFrames;
    for (int f = 1; f <= 45; ++f) {
        const int before = d.waves("Star");
        d.at(0, 1, 0.25f);
        if (d.waves("Star") > before) spawnFrames.push_back(f);
    }
    // Intervals 3, 2.9, 2.8 in frames of 0.25 s: 12, 12 and 12 frames count
    // down, the next one spawns. Carrying the 0.1 that 2.9 overshot would
    // bring the fourth wave a frame early.
    EXPECT_EQ(spawnFrames, (std::vector<int>{1, 14, 27, 40}));
}

TEST(SpawnerCountdown, TheMetalCountdownRunsOnFromOneStageIntoTheNext) {
    Director d;
    d.at(0);
    d.at(201, 3, 0.25f); // the metal stage spawns at once (interval 1.2), then counts down 0.5
    ASSERT_EQ(d.waves("Metal"), 1);
    EXPECT_FLOAT_EQ(d.director->metalCountdown(), 0.7f);
    for (int f = 1; f <= 3; ++f) {
        d.at(601, 1, 0.25f);
        EXPECT_EQ(d.waves("Kus"), 0) << "frame " << f << ": the kus stage waits out what is left";
    }
    d.at(601, 1, 0.25f);
    EXPECT_EQ(d.waves("Kus"), 1);
    EXPECT_EQ(d.director->spawnCountdown(), 3.0f) << "the first stage's countdown stood still meanwhile";
}

TEST(SpawnerCountdown, TimeScaleZeroHoldsEveryCountdownAfterOneDueSpawn) {
    Director d;
    d.rw.world.clock().timeScale = 0;
    d.at(0, 50, 0.25f); // the countdown had run out: one wave, then nothing
    EXPECT_EQ(d.waves("Star"), 1);
    EXPECT_EQ(d.director->spawnCountdown(), 3.0f);
    d.rw.world.clock().timeScale = 1;
    d.at(0, 12, 0.25f);
    EXPECT_EQ(d.waves("Star"), 1);
    d.at(0, 1, 0.25f);
    EXPECT_EQ(d.waves("Star"), 2);
}

// --- the boss stage ------------------------------------------------------------

TEST(SpawnerBoss, SpawnsEveryThreeSecondsWithItsPresetAtTheFirstWaveOnly) {
    Director d;
    d.director->decreaseTime = 1; // would shorten any other stage
    d.director->startTimeBtwSpawn = 1;
    d.at(201, 1, 0.25f); // leaves the shared countdown at 1
    d.at(2001, 1, 0.25f);
    EXPECT_EQ(d.waves("BossWave"), 0);
    EXPECT_EQ(d.speed("money"), plus(1.5f, -0.1f)) << "no preset on entry";
    std::vector<int> spawnFrames;
    for (int f = 2; f <= 40; ++f) {
        const int before = d.waves("BossWave");
        d.at(2001, 1, 0.25f);
        if (d.waves("BossWave") > before) spawnFrames.push_back(f);
        if (spawnFrames.size() == 1 && d.waves("BossWave") > before) {
            EXPECT_EQ(d.speed("money"), 10.7f);
            EXPECT_EQ(d.speed("bulletscript"), 10.7f);
            EXPECT_EQ(d.director->startTimeBtwSpawn, 2.0f);
            d.speed("money") = 4; // the one-shot does not write it again
        }
    }
    EXPECT_EQ(spawnFrames, (std::vector<int>{5, 18, 31}));
    EXPECT_EQ(d.speed("money"), 4.0f);
    EXPECT_EQ(d.director->stageCounter(), 1);
}

TEST(SpawnerBoss, AMinTimeOfThreeOrMoreSkipsTheInterval) {
    Director d;
    d.director->minTime = 3;
    d.at(2001);
    EXPECT_EQ(d.waves("BossWave"), 1);
    EXPECT_EQ(d.director->startTimeBtwSpawn, 3.0f);
    EXPECT_EQ(d.director->metalCountdown(), 3.0f);
    EXPECT_EQ(d.speed("money"), 1.5f);
}

// --- overlays and the boss warning ----------------------------------------------

TEST(SpawnerOverlays, DarkAt1001AndLightAgainAt1201Once) {
    Director d;
    d.at(1000);
    EXPECT_EQ(d.alpha("Dark"), 0.0f);
    EXPECT_EQ(d.alpha("Light1"), 1.0f);
    d.at(1001);
    EXPECT_FLOAT_EQ(d.alpha("Dark"), 0.05f);
    for (const char* l : {"Light1", "Light2", "Light3"}) EXPECT_EQ(d.alpha(l), 1.0f) << l;
    d.at(1100, 150); // 1.5 s: both fades are done, and none started again
    EXPECT_NEAR(d.alpha("Dark"), 0.95f, 1e-5);
    for (const char* l : {"Light1", "Light2", "Light3"}) EXPECT_NEAR(d.alpha(l), 0.0f, 1e-6) << l;
    d.at(1201);
    EXPECT_EQ(d.alpha("Dark"), 1.0f);
    for (const char* l : {"Light1", "Light2", "Light3"}) EXPECT_FLOAT_EQ(d.alpha(l), 0.05f) << l;
    d.at(1300, 150);
    EXPECT_NEAR(d.alpha("Dark"), 0.0f, 1e-6);
    for (const char* l : {"Light1", "Light2", "Light3"}) EXPECT_NEAR(d.alpha(l), 0.95f, 1e-5) << l;
}

TEST(SpawnerOverlays, SkippingTheDarkBandSkipsTheLightingUpToo) {
    Director d;
    d.at(1000);
    d.at(1201, 150);
    EXPECT_EQ(d.alpha("Dark"), 0.0f);
    EXPECT_EQ(d.alpha("Light2"), 1.0f);
}

TEST(SpawnerWarning, FiresOnceAtTheFirstFrameFrom1985To2000) {
    struct Case {
        std::vector<int32_t> scores;
        bool warned;
    };
    const Case cases[] = {
        {{1984}, false},
        {{1985}, true},
        {{1801, 2000}, true},
        {{1984, 2001}, false}, // jumped over the window
        {{1800, 2431}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last score " << c.scores.back());
        Director d;
        for (int32_t s : c.scores) d.at(s);
        EXPECT_EQ(d.boss->activeSelf(), c.warned);
        EXPECT_FLOAT_EQ(d.alpha("Caption"), c.warned ? 0.05f : 0.0f);
        EXPECT_FLOAT_EQ(d.alpha("Marker"), c.warned ? 0.05f : 0.0f);
    }
}

TEST(SpawnerWarning, DoesNotFireAgainWithinTheRun) {
    Director d;
    d.at(1990);
    ASSERT_TRUE(d.boss->activeSelf());
    d.boss->setActive(false);
    d.at(1995, 150);
    EXPECT_FALSE(d.boss->activeSelf());
    EXPECT_NEAR(d.alpha("Caption"), 0.95f, 1e-5) << "the caption's fade in ran once to its end";
}

// --- the template slots ----------------------------------------------------------

TEST(SpawnerSlots, OnlyAMoverOfTheSlotsOwnKindIsWritten) {
    Director d;
    // A coin where the ammunition belongs, and a plain Speed where a biting fish belongs.
    GameObject& wrongAmmo = d.rw.templ("slots/wrong_ammo", "WrongAmmo");
    wrongAmmo.addComponent<Money_Skript>().speed = 1.5f;
    d.director->slots.templates[slot("bulletscript")].reset(&wrongAmmo);
    GameObject& plainKus = d.rw.templ("slots/plain_kus", "PlainKus");
    plainKus.addComponent<Speed>().speed = 1.5f;
    d.director->slots.templates[slot("fish3")].reset(&plainKus);
    // A coin template that also carries another mover first still resolves its coin.
    GameObject& coin = d.rw.templ("slots/two_movers", "TwoMovers");
    Speed& other = coin.addComponent<Health_skript>();
    other.speed = 1.5f;
    coin.addComponent<Money_Skript>().speed = 1.5f;
    d.director->slots.templates[slot("money")].reset(&coin);

    d.director->minMetalTime = 1;
    d.at(0);   // the first stage's preset and tuning write bulletscript and money
    d.at(601); // the kus stage spawns at once and its tuning would write fish3 and bulletscript
    EXPECT_EQ(wrongAmmo.getComponent<Money_Skript>()->speed, 1.5f);
    EXPECT_EQ(plainKus.getComponent<Speed>()->speed, 1.5f);
    EXPECT_EQ(other.speed, 1.5f);
    EXPECT_NE(coin.getComponent<Money_Skript>()->speed, 1.5f);
    EXPECT_EQ(d.director->slots.movers[slot("bulletscript")].get(), nullptr);
    EXPECT_EQ(d.director->slots.movers[slot("fish3")].get(), nullptr);
}

TEST(SpawnerSlots, TheMetalHelpersTouchTheSixteenMinesAndTheAmmunition) {
    Director d(7);
    d.at(5000); // starts the director (the final stage adds to gren, not to gren1 ... gren16)
    const float gren = d.speed("gren");
    d.director->SpeedMetalPlus();
    d.director->SpeedMetalPlus();
    d.director->SpeedMetalMinus();
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(d.speed("gren" + std::to_string(i)), plus(plus(plus(7, 0.1f), 0.1f), -0.1f));
    EXPECT_EQ(d.speed("gren"), gren);
    d.speed("gren5") = 20;
    const float ammo = d.speed("bulletscript");
    d.director->UrovnyatMetal();
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(d.speed("gren" + std::to_string(i)), 7.0f);
    EXPECT_EQ(d.speed("bulletscript"), ammo);
}
