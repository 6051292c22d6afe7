// The gun: cooldown, magazine, label, refill from pickups, and both fire paths.
#include "../support/run_world.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/arsenal/gun.hpp"
#include "game/core/cues.hpp"
#include "game/run/pickup_movers.hpp"

#include "engine/services/log.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// Frames of 1/8 s and a cooldown of 4 frames: exact in binary, so the count-down has no rounding.
constexpr float kFrame = 0.125f;
constexpr float kCooldown = 0.5f;

// Each test gets a fresh world with a fully wired gun: 3 of 5 cartridges, no cooldown running, and
// a fire button that reaches Shoot by name. Tests send input, run frames of kFrame, then read the
// gun's fields and count the named copies and cue plays in the world.
struct GunFixture : ::testing::Test {
    GunFixture() {
        rw.camera();
        rw.cues({cue::Vustrel, cue::PickUp, cue::EmptyClick});
        GameObject& muzzle = rw.world.createObject("FirePoint");
        // Off the origin and turned by 30, so a copy spawned at the submarine or without rotation
        // would fail the position checks.
        muzzle.local = {2.5f, -1, 0, 30, 1, 1};
        GameObject& bulletT = rw.templ("test/bullet", "PlayerBullet");
        GameObject& flashT = rw.templ("test/flash", "Flash");

        submarine = &rw.object("Player", {0, 0}, tag::Player, {1.6f, 0.9f});
        gun = &submarine->addComponent<Gun>();
        gun->FirePoint.reset(&muzzle);
        gun->Bullet.reset(&bulletT);
        gun->BulletPartical.reset(&flashT);
        gun->startTime = kCooldown;
        gun->currentAmmo = 3;
        gun->fullAmmo = 5;
        gun->ammoCount.reset(&rw.world.createObject("AmmoCount").addComponent<Text>());

        // The fire button, bound to Shoot as the scene binds it.
        auto& fire = rw.world.createObject("Fire").addComponent<Button>();
        fire.onClick.push_back({Handle<GameObject>(submarine), "Shoot", {}});
        fire.keys = {"Space"};
        // Comes last so that the gun's first frame sees every handle and count set above; the
        // label already reads " / 3" after it.
        frame(); // on start
    }

    void frame(int n = 1) { rw.frames(n, kFrame); }
    Input& input() { return rw.world.ui().input(); }
    // One frame in which the fire button is pressed (it is released in the next frame).
    void pressFire() {
        // In back-to-back calls the release and the next press both arrive ahead of the same
        // frame. The cooldown tests depend on that still counting as a new press.
        input().keyDown("Space");
        frame();
        input().keyUp("Space");
    }
    // Bypasses the fire button and its Shoot binding; the gun sees this press through its own
    // pointer path.
    void rightClick() {
        input().pointerDown({0, 0}, PointerButton::Secondary);
        frame();
        input().pointerUp({0, 0}, PointerButton::Secondary);
    }
    // Counts the bullets present, so it equals the shots fired only while earlier copies are still
    // in the world.
    int shots() { return rw.count("PlayerBullet"); }
    std::string label() { return gun->ammoCount->text; }

    testing_support::RunWorld rw;
    GameObject* submarine = nullptr;
    Gun* gun = nullptr;
};

} // namespace

TEST_F(GunFixture, FirstPressFiresAtOnceFromTheFirePoint) {
    EXPECT_EQ(label(), " / 3");
    pressFire();
    ASSERT_EQ(shots(), 1);
    EXPECT_EQ(rw.count("Flash"), 1);
    EXPECT_EQ(rw.plays(cue::Vustrel), 1);
    EXPECT_TRUE(rw.shaking());
    EXPECT_EQ(gun->currentAmmo, 2);
    // No extra frame runs between the press and this check, so the label must be written after the
    // button's call within one frame.
    EXPECT_EQ(label(), " / 2") << "the label follows in the same frame";
    for (const char* name : {"PlayerBullet", "Flash"}) {
        GameObject* copy = rw.world.findByName(name);
        ASSERT_NE(copy, nullptr) << name;
        EXPECT_FLOAT_EQ(copy->position().x, 2.5f) << name;
        EXPECT_FLOAT_EQ(copy->position().y, -1.0f) << name;
        EXPECT_FLOAT_EQ(copy->rotation(), 30.0f) << name << " takes the fire point's rotation";
    }
}

// Frames counted from the shot (the shot's own frame already takes one off the cooldown).
struct CooldownCase {
    const char* name;
    int framesBefore;   // frames after the shot before the presses
    int extraPresses;   // presses during the cooldown, one frame each
    int framesAfter;    // frames after those presses
    bool fires;         // a final press fires
    float cooldownLeft; // when the final press comes
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CooldownCase; failures then show the row's name instead of raw bytes.
void PrintTo(const CooldownCase& c, std::ostream* os) { *os << c.name; }

// A button press is handled before the gun's own count-down in a frame. That is why a final press
// that finds 0.125 left does not fire, although the same frame's count-down would cover the rest.
// Third row: 0.375 after the shot, minus 0.125 for the press and 0.125 for its frame, leaves
// 0.125.
const CooldownCase kCooldownCases[] = {
    // The shot's frame leaves 0.375; each later frame takes 0.125 off.
    {"still cooling down one frame early", 2, 0, 0, false, 0.125f},
    {"ready once startTime has passed", 3, 0, 0, true, 0},
    // A press's own frame counts down too, and the press takes a second frame's time off.
    {"a press during the cooldown takes off one more frame", 0, 1, 0, false, 0.125f},
    {"so the gun is ready a frame sooner", 0, 1, 1, true, 0},
};

class GunCooldown : public GunFixture, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(GunCooldown, PressesCountDownAndNeverFireWhileCoolingDown) {
    const CooldownCase& c = GetParam();
    pressFire();
    ASSERT_EQ(shots(), 1);
    EXPECT_FLOAT_EQ(gun->cooldownLeft(), kCooldown - kFrame);
    // Several rows pass 0 here, which must run no frame at all, or their cooldownLeft would be
    // 0.125 lower.
    frame(c.framesBefore);
    for (int i = 0; i < c.extraPresses; ++i) pressFire();
    EXPECT_EQ(shots(), 1) << "no press fires during the cooldown";
    EXPECT_EQ(rw.plays(cue::Vustrel), 1) << "nor plays the cue";
    frame(c.framesAfter);
    EXPECT_FLOAT_EQ(gun->cooldownLeft(), c.cooldownLeft);
    pressFire();
    EXPECT_EQ(shots(), c.fires ? 2 : 1);
    // From 3 cartridges the first shot leaves 2 and a second leaves 1; a refused press costs
    // nothing.
    EXPECT_EQ(gun->currentAmmo, c.fires ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Gun, GunCooldown, ::testing::ValuesIn(kCooldownCases), testing_support::ByName());

// An empty gun only clicks: no shot, no shake, no cooldown, the count stays 0.
TEST_F(GunFixture, EmptyMagazineOnlyClicksOnEitherPath) {
    gun->currentAmmo = 0;
    frame();
    pressFire();
    EXPECT_EQ(rw.plays(cue::EmptyClick), 1);
    rightClick();
    EXPECT_EQ(rw.plays(cue::EmptyClick), 2) << "the pointer path clicks too";
    EXPECT_EQ(gun->emptyPresses(), 2u);
    EXPECT_EQ(shots(), 0);
    EXPECT_EQ(rw.count("Flash"), 0);
    EXPECT_EQ(rw.plays(cue::Vustrel), 0);
    EXPECT_FALSE(rw.shaking());
    EXPECT_EQ(gun->currentAmmo, 0);
    // Compared exactly, because an empty press must not start a cooldown at all.
    EXPECT_EQ(gun->cooldownLeft(), 0.0f);
    EXPECT_EQ(label(), " / 0");
}

// The cooldown is tested ahead of the empty magazine, so a press during the wait stays silent even
// with no cartridge left.
TEST_F(GunFixture, TheLastShotsCooldownIsNotAnEmptyClick) {
    gun->currentAmmo = 1;
    pressFire();
    ASSERT_EQ(shots(), 1);
    pressFire(); // still cooling down: the press only shortens the wait
    EXPECT_EQ(rw.plays(cue::EmptyClick), 0);
    // The second press left 0.125 s, so four frames end the wait with room to spare.
    frame(4);
    pressFire();
    EXPECT_EQ(rw.plays(cue::EmptyClick), 1) << "ready and empty";
    EXPECT_EQ(rw.plays(cue::Vustrel), 1);
}

TEST_F(GunFixture, MagazineEmptiesOneCartridgePerShotAndStopsAtZero) {
    // Five presses on three cartridges: the last two find the gun ready but empty, and must not
    // take the count below zero.
    for (int i = 0; i < 5; ++i) {
        pressFire();
        frame(4); // past the cooldown
    }
    EXPECT_EQ(shots(), 3);
    EXPECT_EQ(gun->currentAmmo, 0);
    EXPECT_EQ(label(), " / 0");
}

TEST_F(GunFixture, SecondaryPointerFiresWithoutTheCue) {
    rightClick();
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(rw.count("Flash"), 1);
    EXPECT_EQ(rw.plays(cue::Vustrel), 0);
    EXPECT_TRUE(rw.shaking());
    EXPECT_EQ(gun->currentAmmo, 2);
    EXPECT_FLOAT_EQ(gun->cooldownLeft(), kCooldown) << "the pointer path fires after the each-frame count-down";

    rightClick(); // cooling down: the pointer does not shorten the wait
    EXPECT_EQ(shots(), 1);
    // Only the frame's own 0.125 came off, leaving 0.375; a button press here would have left
    // 0.25.
    EXPECT_FLOAT_EQ(gun->cooldownLeft(), kCooldown - kFrame);

    input().pointerDown({0, 0}, PointerButton::Primary);
    // The remaining 0.375 s is over after three frames, so the fourth finds the gun ready and
    // still no shot may come.
    frame(4);
    input().pointerUp({0, 0}, PointerButton::Primary);
    frame();
    EXPECT_EQ(shots(), 1) << "the primary button is not a fire path";

    input().pointerDown({0, 0}, PointerButton::Secondary);
    // The shot sets 0.5 s on the first frame and the wait is over on the fifth, so a gun that
    // fired while held would shoot again within these six frames.
    frame(6);
    EXPECT_EQ(shots(), 2) << "held down it fires once, on the frame it went down";
}

TEST_F(GunFixture, FiresButDoesNotCoolDownWhileTimeIsStopped) {
    // With a scale of 0 each frame's delta is 0, so neither the count-down nor a press during the
    // cooldown takes anything off. Input is still handled, which lets the first shot out.
    rw.world.clock().timeScale = 0;
    pressFire();
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(rw.count("Flash"), 1);
    frame(20);
    EXPECT_EQ(gun->cooldownLeft(), kCooldown);
    pressFire();
    rightClick();
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(gun->currentAmmo, 2);
    rw.world.clock().timeScale = 1;
    // The untouched 0.5 s needs exactly four frames of 0.125 before the next press can fire.
    frame(4);
    pressFire();
    EXPECT_EQ(shots(), 2);
}

TEST(GunSetup, MissingFirePointIsReportedAndTheShotSpawnsNothing) {
    testing_support::RunWorld other;
    GameObject& o = other.world.createObject("Sub");
    auto& g = o.addComponent<Gun>();
    g.currentAmmo = 1;
    // The bullet template is set, so the missing fire point alone accounts for the absent bullet.
    g.Bullet.reset(&other.templ("test/bullet", "PlayerBullet"));
    other.frames();
    EXPECT_TRUE(other.world.log().contains("FirePoint"));
    o.callMethod("Shoot");
    other.frames();
    EXPECT_EQ(other.count("PlayerBullet"), 0);
    // The cartridge is spent even though nothing was spawned.
    EXPECT_EQ(g.currentAmmo, 0);
}

struct RefillCase {
    const char* name;
    int32_t start, full, expected;
};

void PrintTo(const RefillCase& c, std::ostream* os) { *os << c.name; }

// The capacity limits what is added and does not cut down a larger count: 7 of 5 stays 7, where
// min(count + 1, full) would give 5.
const RefillCase kRefillCases[] = {
    {"adds one below capacity", 2, 5, 3},
    {"up to capacity", 4, 5, 5},
    {"full magazine stays full", 5, 5, 5},
    {"start above capacity adds nothing", 7, 5, 7},
    {"empty magazine takes one", 0, 5, 1},
};

class GunRefill : public GunFixture, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(GunRefill, EachPickupPlaysItsCueAndIsConsumed) {
    const RefillCase& c = GetParam();
    gun->currentAmmo = c.start;
    gun->fullAmmo = c.full;
    // Overlaps the submarine from the start, so the single frame below must cover contact, refill,
    // cue, removal and label.
    rw.object("Ammo", {0.3f, 0}, "Untagged", {0.5f, 0.5f}, false).addComponent<BulletScript>();
    frame();
    EXPECT_EQ(gun->currentAmmo, c.expected);
    EXPECT_EQ(rw.plays(cue::PickUp), 1);
    EXPECT_EQ(rw.count("Ammo"), 0) << "consumed also when nothing was added";
    EXPECT_EQ(label(), " / " + std::to_string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Gun, GunRefill, ::testing::ValuesIn(kRefillCases), testing_support::ByName());

TEST_F(GunFixture, OtherObjectsTouchingTheSubmarineAreNotPickedUp) {
    // Same place, tag and size as the ammo pickup in the refill test; only the component differs,
    // so the component is what decides.
    rw.object("Coin", {0.3f, 0}, "Untagged", {0.5f, 0.5f}, false).addComponent<Money_Skript>();
    rw.object("Rock", {-0.3f, 0}, "Gear", {0.5f, 0.5f}, false);
    frame(2);
    EXPECT_EQ(gun->currentAmmo, 3);
    EXPECT_EQ(rw.plays(cue::PickUp), 0);
    EXPECT_EQ(rw.count("Coin"), 1);
    EXPECT_EQ(rw.count("Rock"), 1);
}
