// The boss's brain: its entrance, which attack each draw starts at each
// health, its moves, shots and summons, and the wounded boss's dodge.
#include "../enemies/spawn_probe.hpp"

#include "engine/core/type_registry.hpp"
#include "engine/services/log.hpp"
#include "engine/services/random.hpp"
#include "game/boss/boss_brain.hpp"
#include "game/boss/boss_health.hpp"
#include "game/core/cues.hpp"
#include "game/run/score_meneger.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace enemies_test;
using testing_support::RunWorld;
using testing_support::ScratchAssets;

namespace {

// Every trigger the brain fires, written out again as the boss's controller must name them.
const char* const kTriggers[] = {"Spawn",          "Attack_Up_boss",    "Attack_Down_boss", "Instatiation_Boss",
                                 "Shoot_Boss",     "Ultra_Attack_boss", "Ultra_Shoot_Boss", "MoveUpBoss",
                                 "MoveDownBoss"};

// One state per trigger, named after it and entered from any state, so every
// firing (a repeat too) enters it once; its event at 0 tells the probe.
std::string bossController() {
    // All three lists grow in one pass over kTriggers, so a trigger added there gets its
    // parameter, state and transition together. A test that expects a trigger missing from
    // kTriggers would never see it entered.
    std::string params, states, transitions;
    for (const char* t : kTriggers) {
        const std::string n = t;
        params += (params.empty() ? "" : ", ") + ("\"" + n + "\": \"trigger\"");
        // Each state begins with a comma because "Waiting" stands before it in the object.
        // Parameters and transitions have no such first entry, so their separator depends on
        // whether the string is still empty.
        states += R"(, ")" + n +
                  R"(": { "clip": { "length": 1, "loop": true, "events": [ { "time": 0, "method": "Saw" } ] } })";
        transitions += std::string(transitions.empty() ? "" : ", ") + R"({ "from": "any", "to": ")" + n +
                       R"(", "trigger": ")" + n + R"(" })";
    }
    // "Waiting" carries no event, so the probe's list stays empty until a trigger has fired.
    return R"({ "parameters": { )" + params + R"( }, "entry": "Waiting",
      "states": { "Waiting": { "clip": { "length": 1, "loop": true } })" +
           states + R"( }, "transitions": [ )" + transitions + " ] }";
}

// On the boss's root: notes every state its controller enters by a trigger.
class StateProbe : public Behaviour {
public:
    HADAL_COMPONENT(StateProbe)
    std::vector<std::string> entered;
    template <class D>
    static void describe(D& d) {
        d.name("StateProbe");
        // The clips' events call "Saw" by this name, so the string must match the one written in
        // bossController.
        d.method("Saw", &StateProbe::Saw);
    }
    // Asking the Animator for its current state lets one method serve every clip. It needs an
    // Animator on the same object, since the pointer is used unchecked.
    void Saw() { entered.push_back(gameObject().getComponent<Animator>()->currentState()); }
};

constexpr Vec2 kHome{12.6f, 0.5f};
constexpr float kStepY = 1.5f;
constexpr float kStepX = -0.75f; // differs from kStepY in size and sign, so each move shows which it read

// The first seed after which `draws` holds: the world's generator reseeded
// with it then makes the boss draw what the test wants.
uint32_t seedWhere(const std::function<bool(Random&)>& draws) {
    // Each seed gets a fresh generator, so the predicate sees that seed's first draws. It must
    // make the same draws, with the same ranges and in the same order, as the code under test
    // makes after reseeding.
    for (uint32_t s = 1; s < 100000; ++s) {
        Random r(s);
        if (draws(r)) return s;
    }
    // This failure does not stop the test, so a value must still be returned. Later mismatches in
    // the same test then follow from this one.
    ADD_FAILURE() << "no seed draws that";
    return 1;
}

int linesWith(World& world, const std::string& fragment) {
    int n = 0;
    // The comparison adds 1 or 0, so a line counts once however often the fragment occurs in it.
    for (const LogLine& l : world.log().captured()) n += l.text.find(fragment) != std::string::npos;
    return n;
}

// The boss as the scene builds it: brain, health and the state probe on the
// animated root, its mouth and summoning point, its dodge area reaching 4 to
// the left; the score, and cues that count their plays.
struct BrainParts {
    // Without a score the fixture's pointer stays null, and enter() cannot be used.
    bool score = true;
    // Without health the pointer stays null, and attackAt() cannot be used; skills() still can.
    bool health = true;
};

class BossBrain {
public:
    // prepared() writes the controller file and only then returns the options, so the file exists
    // before the world is built.
    explicit BossBrain(BrainParts parts = {}) : run(prepared(assets)) {
        // The list lives outside this object, so spawns noted for an earlier case would otherwise
        // be counted in the next one.
        sightings().clear();
        run.cues({cue::SoundNakopleniyaEnergii, cue::Move, cue::VistrelVodyanoiBomb, cue::VistrelElectro,
                  cue::BulDead});
        if (parts.score) {
            score = &run.world.createObject("Score").addComponent<ScoreMeneger>();
            // Below the 2000 that brings the boss in, so the frame at the end of this constructor
            // does not fire "Spawn".
            score->score = 1990;
        }
        auto root = std::make_unique<GameObject>("Boss");
        root->tag = tag::Boss;
        // z starts at 2 so that the 0 the move test expects cannot simply be the starting value.
        root->local = {kHome.x, kHome.y, 2, 0, 1, 1};
        // Names the file that prepared() writes as animations/test/boss.json.
        root->addComponent<Animator>().controller = "test/boss";
        probe = &root->addComponent<StateProbe>();
        brain = &root->addComponent<Megolodn_Mein_Skript>();
        brain->YincremetY = kStepY;
        brain->YincrmetX = kStepX;
        if (parts.health) {
            health = &root->addComponent<Boss_Enemy>();
            health->MaxHitpoints = 30;
        }
        auto& mouth = root->addChild(std::make_unique<GameObject>("FirePoint"));
        // The 15 degrees here and the 180 of the summoning point differ from each other and from
        // the boss's own turn, so a spawn that takes the wrong pose shows.
        mouth.local = {-2, -0.25f, 0, 15, 1, 1};
        brain->FirePoint.reset(&mouth);
        auto& summon = root->addChild(std::make_unique<GameObject>("PointSpawn"));
        summon.local = {1, 2, 0, 180, 1, 1};
        brain->PointSpawn.reset(&summon);
        auto& dodge = root->addChild(std::make_unique<GameObject>("DodgeArea"));
        auto& area = dodge.addComponent<Collider>();
        // Centred 2 to the left and 4 wide, the area spans x 8.6 to 12.6 for a boss at 12.6. The
        // dodge tests place their shot at 12.6 - 3 = 9.6, well inside it.
        area.size = {4, 1};
        area.offset = {-2, 0};
        dodge.addComponent<Move_Megolodon>();
        // One template in each list leaves nothing to chance about which variant appears, and its
        // letter is what the traces show.
        brain->StarVariants.emplace_back(&probeTemplate(run, "fx/star", "Star", "*"));
        brain->bulletCommon.emplace_back(&probeTemplate(run, "shots/bomb", "Bomb", "B"));
        brain->bulletultimate.emplace_back(&probeTemplate(run, "shots/orb", "Orb", "U"));
        brain->instatiationShark.emplace_back(&probeTemplate(run, "fish/shark", "Shark", "S"));
        // Only ownership passes to the scene; the pointers taken above go on pointing at the same
        // components.
        boss = &run.world.addToScene(std::move(root));
        run.frames(1);
    }

    // Past 2000 and one frame for the entrance; the probe then starts afresh.
    void enter() {
        // The score stays at 2400 afterwards, which matters because Skills also starts nothing
        // when the score has fallen below 2000.
        score->score = 2400;
        run.frames(1);
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(brain->hasEntered());
        // Drops "Spawn", which would otherwise be the first entry in every later comparison.
        probe->entered.clear();
    }

    // What one Rand then Skills at this health starts, after a frame; "" for nothing.
    std::string attackAt(int32_t hp, uint32_t seed) {
        health->health = hp;
        probe->entered.clear();
        // Reseeded right before Rand, because any draw in between would shift the sequence that
        // the seed was picked for.
        run.world.random().seed(seed);
        EXPECT_EQ(boss->callMethod("Rand"), 1);
        return skills();
    }
    std::string skills() {
        // Forgets earlier entries so that the result belongs to this call alone.
        probe->entered.clear();
        EXPECT_EQ(boss->callMethod("Skills"), 1);
        // Skills only fires the trigger; the controller enters the state, and the probe notes it,
        // during this frame.
        run.frames(1);
        EXPECT_LE(probe->entered.size(), 1u);
        return probe->entered.empty() ? "" : probe->entered.back();
    }

    // Counts from the creation of the run, not from the last Skills, so a test that calls Skills
    // more than once sees the sum.
    int charges() { return run.plays(cue::SoundNakopleniyaEnergii); }

    // Must stay declared before `run`: members are built in this order, and `run` is initialised
    // from `assets`. Destruction goes the other way, so the world is gone before its assets.
    ScratchAssets assets;
    RunWorld run;
    ScoreMeneger* score = nullptr;
    Boss_Enemy* health = nullptr;
    Megolodn_Mein_Skript* brain = nullptr;
    StateProbe* probe = nullptr;
    GameObject* boss = nullptr;

private:
    // Static because it runs while the members are still being initialised; it works only on the
    // assets passed in.
    static WorldOptions prepared(const ScratchAssets& a) {
        a.write("animations/test/boss.json", bossController());
        return a.options();
    }
};

struct DrawCase {
    const char* name;
    int32_t health;
    int32_t draw; // the plain draw from 20 up, the wounded one below
    const char* trigger;
    bool charged; // the charge cue plays as the attack is chosen
};
// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

// Health 20 still belongs to the plain table. Draws 3 and 4 swap their meaning between the tables:
// 3 summons at 20 but shoots at 19, and only the wounded table has 5 and 6.
const DrawCase kDrawCases[] = {
    {"health 21 draw 1", 21, 1, "Attack_Up_boss", false},
    {"health 21 draw 2", 21, 2, "Attack_Down_boss", false},
    {"health 21 draw 3", 21, 3, "Instatiation_Boss", false},
    {"health 21 draw 4", 21, 4, "Shoot_Boss", false},
    {"health 20 draw 1", 20, 1, "Attack_Up_boss", false},
    {"health 20 draw 2", 20, 2, "Attack_Down_boss", false},
    {"health 20 draw 3", 20, 3, "Instatiation_Boss", false},
    {"health 20 draw 4", 20, 4, "Shoot_Boss", false},
    {"health 19 draw 1", 19, 1, "Attack_Up_boss", false},
    {"health 19 draw 2", 19, 2, "Attack_Down_boss", false},
    {"health 19 draw 3", 19, 3, "Shoot_Boss", false},
    {"health 19 draw 4", 19, 4, "Instatiation_Boss", false},
    {"health 19 draw 5", 19, 5, "Ultra_Attack_boss", true},
    {"health 19 draw 6", 19, 6, "Ultra_Shoot_Boss", true},
};

} // namespace

class BossAttackDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(BossAttackDraw, StartsTheAttackOfItsTableAndChargesOnlyTheUltimates) {
    const DrawCase& c = GetParam();
    BossBrain b;
    b.enter();
    // Rand draws the plain attack, then the wounded one; the other draw is
    // made to disagree so that reading the wrong one shows.
    const bool plainTable = c.health >= 20;
    // The upper bound is exclusive, so the ranges give 1 to 4 and 1 to 6. For "health 19 draw 5"
    // the seed must give 5 as its second draw; the first can never be 5, so that half of the
    // condition holds by itself. For "health 19 draw 3" the first draw must be something other
    // than 3.
    const uint32_t seed = seedWhere([&](Random& r) {
        const int32_t plain = r.range(1, 5);
        const int32_t wounded = r.range(1, 7);
        return plainTable ? plain == c.draw && wounded != c.draw : wounded == c.draw && plain != c.draw;
    });
    b.health->health = c.health;
    b.run.world.random().seed(seed);
    ASSERT_EQ(b.boss->callMethod("Rand"), 1);
    ASSERT_EQ(b.boss->callMethod("Skills"), 1);
    EXPECT_EQ(b.charges(), c.charged ? 1 : 0) << "the charge sounds as the attack is chosen, before it starts";
    // No frame has passed since Skills, so the controller has not yet acted on the trigger.
    EXPECT_TRUE(b.probe->entered.empty());
    b.run.frames(1);
    // The whole list is compared, so a second attack started by the same Skills would fail as
    // well.
    EXPECT_EQ(b.probe->entered, std::vector<std::string>{c.trigger});
    EXPECT_EQ(b.charges(), c.charged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Boss, BossAttackDraw, ::testing::ValuesIn(kDrawCases), testing_support::ByName());

// Zero lies outside both draw ranges. The expected attacks are those of the highest draws, 4 in
// the plain table and 6 in the wounded one, and the latter brings its charge cue along.
TEST(BossBrain, SkillsBeforeAnyRandReadsZeroInBothTables) {
    for (const int32_t hp : {21, 19}) {
        SCOPED_TRACE(hp);
        BossBrain b;
        b.enter();
        b.health->health = hp;
        EXPECT_EQ(b.skills(), hp >= 20 ? "Shoot_Boss" : "Ultra_Shoot_Boss");
        EXPECT_EQ(b.charges(), hp >= 20 ? 0 : 1);
    }
}

TEST(BossBrain, PhaseIsReadAtEachSkillsFromTheSameDraw) {
    BossBrain b;
    b.enter();
    // With 3 in both draws the attack alone tells which table was read: the plain one summons, the
    // wounded one shoots.
    const uint32_t seed = seedWhere([](Random& r) { return r.range(1, 5) == 3 && r.range(1, 7) == 3; });
    EXPECT_EQ(b.attackAt(20, seed), "Instatiation_Boss");
    b.health->health = 19; // a hit between Skills: the same draw, the other table
    EXPECT_EQ(b.skills(), "Shoot_Boss");
    // Healing back above the limit returns to the plain table, so the wounded phase is not
    // remembered.
    b.health->health = 25;
    EXPECT_EQ(b.skills(), "Instatiation_Boss");
}

TEST(BossBrain, EntersOnceInTheFirstFrameAtTwoThousandHoweverFarTheScoreJumps) {
    // 2000 is the exact limit; the larger values jump over it without ever standing on it.
    for (const int32_t jump : {2000, 2001, 2700, 99999}) {
        SCOPED_TRACE(jump);
        BossBrain b;
        b.score->score = 1999;
        b.run.frames(5);
        EXPECT_TRUE(b.probe->entered.empty());
        EXPECT_FALSE(b.brain->hasEntered());
        b.score->score = jump;
        b.run.frames(1);
        EXPECT_EQ(b.probe->entered, std::vector<std::string>{"Spawn"});
        EXPECT_TRUE(b.brain->hasEntered());
        // A score still climbing, from 2000 to 2600 for instance, must not bring the entrance on
        // again.
        b.score->score += 600;
        b.run.frames(10);
        EXPECT_EQ(b.probe->entered, std::vector<std::string>{"Spawn"}) << "never again";
    }
}

TEST(BossBrain, SkillsBeforeTheEntranceStartsNothing) {
    struct Case {
        const char* name;
        int32_t score;
        bool entered;
        std::vector<std::string> then; // what the controller enters in the frames that follow
    };
    const Case cases[] = {
        {"below 2000", 1999, false, {}},
        // Skills comes before the frame whose entrance check fires "Spawn".
        {"score reached, entrance not yet fired", 2500, false, {"Spawn"}},
        {"entered, then a score below 2000", 1999, true, {}},
    };
    // In the last case the entrance has already happened, yet the score is below 2000 when Skills
    // is called, so having entered is not enough on its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossBrain b;
        if (c.entered) b.enter();
        b.score->score = c.score;
        // 25 and 19 try both tables, so the charge cue of an ultimate is held back too and not
        // only the triggers.
        for (const int32_t hp : {25, 19}) {
            b.health->health = hp;
            EXPECT_EQ(b.boss->callMethod("Rand"), 1);
            EXPECT_EQ(b.boss->callMethod("Skills"), 1);
        }
        EXPECT_EQ(b.charges(), 0);
        // Triggers fired by the Skills calls above would show up in these frames, so the expected
        // list allows nothing but the entrance.
        b.run.frames(3);
        EXPECT_EQ(b.probe->entered, c.then);
    }
}

TEST(BossBrain, MovesChangeOnlyYByTheirOwnFieldEachCall) {
    struct Case {
        const char* method;
        float dy;
    };
    // Despite its name, HorizontalX moves y as well, by the YincrmetX field. From 0.5, two calls
    // of Up give 2 and 3.5, of Down -1 and -2.5, and of HorizontalX -0.25 and -1.
    for (const Case& c : {Case{"Up", kStepY}, Case{"Down", -kStepY}, Case{"HorizontalX", kStepX}}) {
        SCOPED_TRACE(c.method);
        BossBrain b;
        ASSERT_EQ(b.boss->callMethod(c.method), 1);
        EXPECT_FLOAT_EQ(b.boss->local.x, kHome.x);
        EXPECT_FLOAT_EQ(b.boss->local.y, kHome.y + c.dy);
        EXPECT_EQ(b.boss->local.z, 0.0f);
        ASSERT_EQ(b.boss->callMethod(c.method), 1);
        EXPECT_FLOAT_EQ(b.boss->local.x, kHome.x);
        EXPECT_FLOAT_EQ(b.boss->local.y, kHome.y + 2 * c.dy) << "from where it stands, not from home";
        b.run.frames(1);
        EXPECT_FLOAT_EQ(b.boss->local.y, kHome.y + 2 * c.dy) << "at once, no glide afterwards";
    }
}

TEST(BossBrain, ShotsAndSummonsLeaveFromTheirPointsWithTheirCues) {
    struct Spawned {
        const char* label;
        const char* at; // the marker whose pose it takes; "" for the boss itself, unturned
    };
    struct Case {
        const char* method;
        // "w*B" means the cue first, then the star, then the bomb, so a change in that order fails
        // too.
        const char* trace; // cue letters and spawn labels in the order they happened
        std::vector<Spawned> spawned;
    };
    const Case cases[] = {
        {"Partical", "m*", {{"*", ""}}},
        {"ShootCommon", "w*B", {{"*", "FirePoint"}, {"B", "FirePoint"}}},
        {"ShootUltiate", "eU", {{"U", "FirePoint"}}},
        {"SpawnShark", "dS", {{"S", "PointSpawn"}}},
    };
    // No case expects 'c'; it is listed so that a charge cue played by a shot or a summon would
    // appear in the trace.
    const std::vector<std::pair<std::string, char>> letters = {{cue::Move, 'm'},
                                                               {cue::VistrelVodyanoiBomb, 'w'},
                                                               {cue::VistrelElectro, 'e'},
                                                               {cue::BulDead, 'd'},
                                                               {cue::SoundNakopleniyaEnergii, 'c'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        BossBrain b;
        b.boss->local.rotation = 10; // the boss turned a little: only the markers' poses count
        b.run.frames(1);
        ASSERT_EQ(b.boss->callMethod(c.method), 1);
        EXPECT_EQ(trace(b.run, letters), c.trace);
        // Fatal, because the loop below indexes the sightings by the number of expected spawns.
        ASSERT_EQ(sightings().size(), c.spawned.size());
        for (std::size_t i = 0; i < c.spawned.size(); ++i) {
            const Sighting& s = sightings()[i];
            const Spawned& want = c.spawned[i];
            EXPECT_EQ(s.label, want.label);
            // An empty `at` has the terminating zero as its first character, which selects the
            // boss itself.
            const GameObject* marker = *want.at ? b.boss->findPath(want.at) : b.boss;
            EXPECT_EQ(s.at, marker->position());
            // Partical's star must come out at 0 although the boss stands at 10, while a marker's
            // spawn takes the marker's full world rotation.
            EXPECT_FLOAT_EQ(s.rotation, *want.at ? marker->rotation() : 0.0f);
            EXPECT_TRUE(s.root);
        }
    }
}

TEST(BossDodge, OnlyProjectilesAndOnlyFromTwentyDown) {
    struct Case {
        int32_t health;
        const char* tag;
        bool dodges;
    };
    // The dodge begins at 20, one point earlier than the wounded attack table, which begins at 19.
    // Tags must match in case as well, hence the lower-case "projectile" row.
    const Case cases[] = {
        {21, "Projectile", false}, {20, "Projectile", true}, {19, "Projectile", true}, {20, "Player", false},
        {19, "Protected", false},  {19, "Boss", false},      {19, "", false},          {19, "projectile", false},
    };
    for (const Case& c : cases) {
        for (const int32_t draw : {1, 2}) {
            SCOPED_TRACE(testing::Message() << c.health << " " << c.tag << " draw " << draw);
            BossBrain b;
            b.health->health = c.health;
            // The dodge takes its own draw of 1 or 2, for up or down. Seeding just before the shot
            // appears makes that draw the first one after the seed.
            b.run.world.random().seed(seedWhere([&](Random& r) { return r.range(1, 3) == draw; }));
            // enter() was not called, so these cases also show that dodging does not wait for the
            // entrance.
            b.run.object("Shot", {kHome.x - 3, kHome.y}, c.tag);
            b.run.frames(1);
            std::vector<std::string> want;
            if (c.dodges) want.push_back(draw == 1 ? "MoveUpBoss" : "MoveDownBoss");
            EXPECT_EQ(b.probe->entered, want);
            // The shot stays inside the area during these frames, so a dodge repeated for each
            // frame of overlap would be noticed.
            b.run.frames(5);
            EXPECT_EQ(b.probe->entered, want) << "once per contact";
        }
    }
}

TEST(BossDodge, RandRedrawsWithoutDodging) {
    BossBrain b;
    // Low enough for a dodge to be allowed, so the empty list at the end is not owed to the health
    // limit.
    b.health->health = 5;
    GameObject* area = b.boss->findPath("DodgeArea");
    // Called on the area's object, so this is the dodge's Rand and not the brain's method of the
    // same name.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(area->callMethod("Rand"), 1);
    b.run.frames(1);
    EXPECT_TRUE(b.probe->entered.empty());
}

TEST(BossBrainLookups, MissingScoreOrHealthIsLoggedOnceAndStartsNothing) {
    {
        SCOPED_TRACE("no ScoreMeneger");
        BossBrain b({.score = false});
        // Many frames, so that a lookup which logged again on each of them would be caught by the
        // count below.
        b.run.frames(20);
        EXPECT_FALSE(b.brain->hasEntered());
        EXPECT_EQ(b.boss->callMethod("Skills"), 1);
        b.run.frames(1);
        EXPECT_TRUE(b.probe->entered.empty());
        EXPECT_EQ(linesWith(b.run.world, "Megolodn_Mein_Skript on 'Boss': scoremeneger"), 1);
    }
    {
        SCOPED_TRACE("no Boss_Enemy");
        BossBrain b({.health = false});
        // The entrance depends on the score alone and still happens without a health component.
        b.enter();
        EXPECT_EQ(b.boss->callMethod("Rand"), 1);
        EXPECT_EQ(b.skills(), "");
        b.run.object("Shot", {kHome.x - 3, kHome.y}, tag::Projectile);
        b.run.frames(5);
        EXPECT_TRUE(b.probe->entered.empty()) << "no dodge without a health to read";
        // The brain and the dodge area look for the health separately, so each logs its own line
        // under its own object path.
        EXPECT_EQ(linesWith(b.run.world, "Megolodn_Mein_Skript on 'Boss': hp"), 1);
        EXPECT_EQ(linesWith(b.run.world, "Move_Megolodon on 'Boss/DodgeArea': hp"), 1);
    }
}
