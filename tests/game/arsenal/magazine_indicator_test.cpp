// The magazine indicator: which of the five cartridge icons show for a count.
#include "../support/run_world.hpp"

#include "game/arsenal/gun.hpp"
#include "game/arsenal/magazine_indicator.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>

using namespace engine;
using namespace game;

namespace {

struct MagazineCase {
    int32_t ammo;
    const char* shown; // Bullet1..Bullet5, '1' = on
};

void PrintTo(const MagazineCase& c, std::ostream* os) { *os << "currentAmmo " << c.ammo; }

// Bullet5 is the first icon to light and Bullet1 the last: a count of 2 gives 00011, Bullet4 and
// Bullet5. A count above 5 shows nothing instead of a full row, and the two integer extremes catch
// arithmetic on the count that would overflow.
const MagazineCase kMagazineCases[] = {
    {0, "00000"}, {1, "00001"}, {2, "00011"}, {3, "00111"}, {4, "01111"},  {5, "11111"},
    {-1, "00000"}, {INT_MIN, "00000"}, {6, "00000"}, {7, "00000"}, {INT_MAX, "00000"},
};

struct MagazineFixture : ::testing::TestWithParam<MagazineCase> {
    MagazineFixture() {
        // Nothing here hands the gun to the indicator, which reaches the count through the world
        // itself.
        gun = &rw.world.createObject("Player").addComponent<Gun>();
        auto& ind = rw.world.createObject("Magazine").addComponent<SwitchImage>();
        // Maps an index to the five separately named handles, so icons[i] and the i-th character
        // of the expected string mean the same slot.
        engine::Handle<GameObject>* slots[] = {&ind.Bullet1, &ind.Bullet2, &ind.Bullet3, &ind.Bullet4, &ind.Bullet5};
        for (int i = 0; i < 5; ++i) {
            icons[i] = &rw.world.createObject("Bullet" + std::to_string(i + 1));
            slots[i]->reset(icons[i]);
        }
        indicator = &ind;
    }
    std::string shown() const {
        std::string s;
        for (GameObject* icon : icons) s += icon->activeSelf() ? '1' : '0';
        return s;
    }
    void setAll(bool on) {
        for (GameObject* icon : icons) icon->setActive(on);
    }

    testing_support::RunWorld rw;
    Gun* gun = nullptr;
    SwitchImage* indicator = nullptr;
    std::array<GameObject*, 5> icons{};
};

std::string flipped(std::string s) {
    for (char& ch : s) ch = ch == '1' ? '0' : '1';
    return s;
}

} // namespace

TEST_P(MagazineFixture, IconsFillFromTheLastAndShowNothingOutsideOneToFive) {
    const MagazineCase& c = GetParam();
    gun->currentAmmo = c.ammo;
    // Starting from all on and from all off shows that the update both hides and shows icons; code
    // that only switched icons on would pass from the off state alone.
    for (bool startOn : {true, false}) {
        setAll(startOn);
        rw.frames(1); // each frame
        EXPECT_EQ(shown(), c.shown) << "SwitchCaseBullet, icons first all " << (startOn ? "on" : "off");
    }
    // The chain of tests gives the same states, whatever the icons showed before.
    for (const std::string& before : {std::string(c.shown), flipped(c.shown)}) {
        // No frame runs between this and the check, since the each-frame update would set the
        // icons too and hide a wrong result.
        for (int i = 0; i < 5; ++i) icons[i]->setActive(before[i] == '1');
        // The result of 1 shows that the call found its method. Without it, the pass that starts
        // from the expected picture would succeed even if nothing ran.
        EXPECT_EQ(indicator->gameObject().callMethod("IfelseBullet"), 1);
        EXPECT_EQ(shown(), c.shown) << "IfelseBullet";
    }
    setAll(true);
    EXPECT_EQ(indicator->gameObject().callMethod("SwitchCaseBullet"), 1);
    EXPECT_EQ(shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Magazine, MagazineFixture, ::testing::ValuesIn(kMagazineCases), [](const auto& i) {
    const int32_t n = i.param.ammo;
    // Googletest names cannot contain a minus sign, hence the word. Widening to 64 bits comes
    // before the negation because -INT_MIN does not fit in 32 bits; that row becomes
    // minus2147483648.
    return n < 0 ? "minus" + std::to_string(-int64_t(n)) : std::to_string(n);
});

TEST(MagazineFollowsTheGun, UpdatesAsTheGunFires) {
    testing_support::RunWorld rw;
    GameObject& player = rw.world.createObject("Player");
    auto& gun = player.addComponent<Gun>();
    gun.currentAmmo = 2;
    // No cooldown, so the two Shoot calls one frame apart both fire.
    gun.startTime = 0;
    auto& ind = rw.world.createObject("Magazine").addComponent<SwitchImage>();
    GameObject& last = rw.world.createObject("Bullet5");
    GameObject& fourth = rw.world.createObject("Bullet4");
    // Only the two icons that change are set; Bullet1 to Bullet3 stay empty, so the indicator also
    // runs with unset slots.
    ind.Bullet5.reset(&last);
    ind.Bullet4.reset(&fourth);
    rw.frames(1);
    EXPECT_TRUE(fourth.activeSelf());
    player.callMethod("Shoot");
    rw.frames(1);
    EXPECT_FALSE(fourth.activeSelf());
    EXPECT_TRUE(last.activeSelf());
    player.callMethod("Shoot");
    rw.frames(1);
    EXPECT_FALSE(last.activeSelf()) << "empty: none shown";
}

// A press on the empty gun flashes the empty-magazine outline for flashTime of
// real time, at any time scale; loaded shots and the start flash nothing.
struct EmptyFlashFixture : ::testing::Test {
    EmptyFlashFixture() {
        GameObject& player = rw.world.createObject("Player");
        gun = &player.addComponent<Gun>();
        gun->currentAmmo = 1;
        indicator = &rw.world.createObject("Magazine").addComponent<SwitchImage>();
        flash = &rw.world.createObject("Empty");
        indicator->EmptyFlash.reset(flash);
        // Not a multiple of the 0.125 s frame: the outline is still up at 0.25 s and gone at 0.375
        // s, so no check falls on the exact limit.
        indicator->flashTime = 0.3f;
        frame(); // on start: the outline starts hidden
    }
    void frame(int n = 1) { rw.frames(n, 0.125f); }
    // Runs no frame itself; the tests run one afterwards for the indicator to react.
    void press() { gun->gameObject().callMethod("Shoot"); }

    testing_support::RunWorld rw;
    Gun* gun = nullptr;
    SwitchImage* indicator = nullptr;
    GameObject* flash = nullptr;
};

TEST_F(EmptyFlashFixture, AnEmptyPressFlashesForFlashTimeThenHides) {
    EXPECT_FALSE(flash->activeSelf());
    press(); // loaded: a shot, no flash
    frame();
    EXPECT_FALSE(flash->activeSelf());

    press(); // empty now
    frame();
    EXPECT_TRUE(flash->activeSelf());
    frame(2); // 0.25 s of 0.3
    EXPECT_TRUE(flash->activeSelf());
    frame();
    EXPECT_FALSE(flash->activeSelf()) << "gone once flashTime has passed";
    EXPECT_EQ(gun->currentAmmo, 0);
}

TEST_F(EmptyFlashFixture, FlashesWhileTimeIsStoppedAndAPressDuringAFlashStartsItAgain) {
    gun->currentAmmo = 0;
    rw.world.clock().timeScale = 0;
    press();
    frame(2);
    EXPECT_TRUE(flash->activeSelf()) << "real time runs the flash";
    press();
    // Without a restart, 0.375 s would have passed since the flash first showed, and it would be
    // hidden by now. Restarted, it has run only 0.125 s.
    frame(2);
    EXPECT_TRUE(flash->activeSelf()) << "the second press restarted it";
    frame(2);
    EXPECT_FALSE(flash->activeSelf());
}
