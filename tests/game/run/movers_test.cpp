// Scrolling pickups, the background strip and the speed presets.
#include "../../engine/core/recorder.hpp"

#include "engine/core/template_library.hpp"
#include "game/enemies/rammers_and_mines.hpp"
#include "game/register_types.hpp"
#include "game/run/parallax.hpp"
#include "game/run/pickup_movers.hpp"
#include "game/run/speed_controler.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

using namespace engine;
using namespace game;

namespace {

struct RunMovers : ::testing::Test {
    RunMovers() : world(testing_support::testOptions()) { registerTypes(world.types()); }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    World world;
};

struct MoverCase {
    const char* name;
    float speed;
    float rotation;
    Vec2 expected; // after 1 s
};
// gtest calls this to print a parameter; without it a failing case would be shown as raw bytes.
void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.name; }

// Ten frames of 0.1 s make the second: speed 2 moves x by -2. In the last case a quarter turn
// carries the mover's own left, (-1, 0), to (0, -1).
const MoverCase kMoverCases[] = {
    {"left at its speed", 2, 0, {-2, 0}},
    {"zero stays", 0, 0, {0, 0}},
    {"negative goes right", -3, 0, {3, 0}},
    {"turned mover goes along its own axis", 1, 90, {0, -1}},
};

} // namespace

class PickupMovers : public RunMovers, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(PickupMovers, MoveAlongTheirOwnAxes) {
    const MoverCase& c = GetParam();
    GameObject& o = world.createObject("Coin");
    o.local.rotation = c.rotation;
    o.addComponent<Money_Skript>().speed = c.speed;
    frames(10);
    EXPECT_NEAR(o.position().x, c.expected.x, 1e-4);
    EXPECT_NEAR(o.position().y, c.expected.y, 1e-4);
}

// The case names contain spaces, which gtest does not take in test names, so the naming goes
// through ByName.
INSTANTIATE_TEST_SUITE_P(Cases, PickupMovers, ::testing::ValuesIn(kMoverCases), testing_support::ByName());

TEST_F(RunMovers, NothingMovesWhileFrozen) {
    GameObject& kit = world.createObject("Kit");
    kit.addComponent<Health_skript>().speed = 5;
    GameObject& strip = world.createObject("Strip");
    auto& p = strip.addComponent<Parallax>();
    p.speed = 5;
    // Unfrozen, 30 frames at speed 5 would cover 15 units. With endX at -100 a strip that moved
    // could not jump back and hide it.
    p.endX = -100;
    world.clock().timeScale = 0;
    frames(30);
    EXPECT_EQ(kit.position().x, 0.0f);
    EXPECT_EQ(strip.position().x, 0.0f);
}

// Each frame moves the strip by 0.1, so the fifth brings it to endX and x is set to startX
// outright, without adding any remainder. The next frame starts from 10 and gives 9.9. y stays as
// it was.
TEST_F(RunMovers, ParallaxJumpsBackAtEndXDroppingTheOvershootAndZeroingZ) {
    GameObject& strip = world.createObject("Strip");
    strip.local.z = 3;
    strip.local.y = 1.5f;
    auto& p = strip.addComponent<Parallax>();
    p.speed = 1;
    p.endX = -0.5f;
    p.startX = 10;
    frames(5); // exactly reaches -0.5 in the fifth frame
    EXPECT_FLOAT_EQ(strip.position().x, 10.0f);
    EXPECT_FLOAT_EQ(strip.position().y, 1.5f);
    EXPECT_EQ(strip.local.z, 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(strip.position().x, 9.9f);
}

TEST_F(RunMovers, SpeedTestRestoresPresetsForLaterCopiesOnly) {
    auto coinTemplate = std::make_unique<GameObject>("CoinT");
    coinTemplate->addComponent<Money_Skript>().speed = 7;
    GameObject& coinT = world.templates().add("test/coin", std::move(coinTemplate));
    auto kitTemplate = std::make_unique<GameObject>("KitT");
    kitTemplate->addComponent<Health_skript>().speed = 3;
    GameObject& kitT = world.templates().add("test/kit", std::move(kitTemplate));

    auto& ctl = world.createObject("Speeds").addComponent<SpeedControler>();
    // The index is the row in kTemplateSlots: row 30 has the preset 7 and row 29 the preset 10.7.
    // The slot only points at the template, which the world's library holds.
    ctl.slots.templates[30].reset(&coinT); // "coin" / "money"
    ctl.slots.templates[29].reset(&kitT);  // "hp" / "healthhp"
    world.frame(0.01f);                    // on start resolves the movers; empty slots stay none

    coinT.getComponent<Money_Skript>()->speed = 20; // raised, as the level director does
    // A copy takes the template's speed at the moment of spawning, so this one carries 20 and
    // keeps it: SpeedTest writes to the templates and not to copies already in the scene.
    GameObject& early = world.spawn(coinT, Vec2{});
    ctl.SpeedTest();
    GameObject& late = world.spawn(coinT, Vec2{});
    EXPECT_EQ(early.getComponent<Money_Skript>()->speed, 20.0f);
    EXPECT_EQ(late.getComponent<Money_Skript>()->speed, 7.0f);
    // The kit template began at 3, so 10.7 shows that the table's preset is written and not the
    // speed the template had before.
    EXPECT_EQ(kitT.getComponent<Health_skript>()->speed, 10.7f);
}

TEST(TemplateSlotsTable, HoldsTheThirtyOnePairsInOrderWithTheirPresets) {
    struct Row {
        const char* templ;
        const char* mover;
        float preset;
    };
    const float slow = 7.0f, fast = 10.7f;
    // Written out by hand instead of read from kTemplateSlots, so a row that is moved, renamed or
    // given another preset shows up here.
    const Row rows[] = {
        {"chil", "gren", slow},           {"chil1", "gren1", fast},         {"chil2", "gren2", fast},
        {"chil3", "gren3", fast},         {"chil4", "gren4", fast},         {"chil5", "gren5", fast},
        {"chil6", "gren6", fast},         {"chil7", "gren7", fast},         {"chil8", "gren8", fast},
        {"chil9", "gren9", fast},         {"chil10", "gren10", fast},       {"chil11", "gren11", fast},
        {"chil12", "gren12", fast},       {"chil13", "gren13", fast},       {"chil14", "gren14", fast},
        {"chil15", "gren15", fast},       {"chil16", "gren16", fast},       {"bullet", "bulletscript", slow},
        {"fugu", "fish", slow},           {"fugu1", "fish1", slow},         {"fugu2", "fish2", slow},
        {"kus", "fish3", fast},           {"udilshik", "fish4", fast},      {"fastfish", "fish5", slow},
        {"enemy1", "pirat1", fast},       {"enemy2", "pirat2", fast},       {"fishenemy1", "shark1", slow},
        {"fishenemy2", "shark2", slow},   {"fishenemy3", "shark3", slow},   {"hp", "healthhp", fast},
        {"coin", "money", slow},
    };
    // This has to stop the test on a mismatch, because the loop runs to the table's size and would
    // read past the end of a shorter rows.
    ASSERT_EQ(std::size(rows), kTemplateSlots.size());
    for (std::size_t i = 0; i < kTemplateSlots.size(); ++i) {
        SCOPED_TRACE(rows[i].mover);
        EXPECT_STREQ(kTemplateSlots[i].templateField, rows[i].templ);
        EXPECT_STREQ(kTemplateSlots[i].behaviourField, rows[i].mover);
        EXPECT_EQ(kTemplateSlots[i].preset, rows[i].preset);
    }
}

// A slot resolves only a mover whose registered name is its type: a misspelt
// name would leave the slot empty and its speeds silently unwritten.
TEST(TemplateSlotsTable, NamesTheMoverTypesAsTheyAreRegistered) {
    // A sample of slots for each mover type listed. The expected names come from typeOf, so
    // renaming a registered type without changing the table fails here.
    const std::pair<std::size_t, std::string> written[] = {
        {0, typeOf<Gren>().name},           {1, typeOf<Gren>().name},          {16, typeOf<Gren>().name},
        {17, typeOf<BulletScript>().name},  {19, typeOf<Fugu_Move>().name},    {23, typeOf<Fish_speed>().name},
        {29, typeOf<Health_skript>().name}, {30, typeOf<Money_Skript>().name},
    };
    for (const auto& [slot, name] : written) EXPECT_EQ(kTemplateSlots[slot].moverType, name) << slot;
}
