// Player bullets: flight along the spawn rotation, hits on enemies and the
// boss, passing through everything else; and clearing the field by tag.
#include "../support/run_world.hpp"

#include "game/arsenal/bullet.hpp"
#include "game/arsenal/destroy_all.hpp"
#include "game/boss/boss_health.hpp"
#include "game/core/cues.hpp"
#include "game/enemies/enemy_health.hpp"
#include "game/run/score_meneger.hpp"

#include "engine/services/log.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;

namespace {


// Bullet tests share one world, a score keeper and two templates. fire() spawns copies of the
// bullet template, so what the constructor sets on it holds for each bullet fired.
struct BulletFixture : ::testing::Test {
    BulletFixture() {
        rw.camera();
        rw.cue(cue::Boommm);
        score = &rw.world.createObject("ScoreMeneger").addComponent<ScoreMeneger>();
        // Starting above zero tells points that are added from a score that is overwritten.
        score->score = 100;
        boomT = &rw.templ("test/boom", "Boom");
        bulletT = &rw.templ("test/bullet", "PlayerBullet");
        bulletT->addComponent<Collider>().size = {0.5f, 0.2f};
        auto& b = bulletT->addComponent<Bullet>();
        // The reference points at the template's own body. The flight test reads the velocity from
        // the spawned copy's Rigidbody, so the copy has to drive its own body, not this one.
        b.rb.reset(&bulletT->addComponent<Rigidbody>());
        b.Boom.reset(boomT);
        // The health numbers in the tests rest on this: 5 falls to 3, 50 to 48, and 6 lasts three
        // hits.
        b.damage = 2;
    }

    // A copy of the bullet template, as the gun spawns it, at a marker with this pose.
    GameObject& fire(Vec2 at, float rotation, float speed) {
        // Set on the template before the spawn so that the copy starts with it. The value stays
        // there until the next fire() replaces it.
        bulletT->getComponent<Bullet>()->speed = speed;
        // The marker is a local that ends with this call, so its pose is only there to be read
        // during the spawn.
        GameObject marker("FirePoint");
        marker.local = {at.x, at.y, 0, rotation, 1, 1};
        return rw.world.spawn(*bulletT, marker);
    }

    testing_support::RunWorld rw;
    ScoreMeneger* score = nullptr;
    GameObject* boomT = nullptr;
    GameObject* bulletT = nullptr;
};

struct FlightCase {
    const char* name;
    float rotation;
    // Speed times (cos, sin) of the rotation in degrees. At -30 that is 4 * 0.866 to the right and
    // 4 * 0.5 downwards.
    Vec2 velocity; // for speed 4
};

// GoogleTest finds this by argument lookup and prints the name in place of raw bytes, so it must
// stay in the namespace of its struct.
void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

const FlightCase kFlightCases[] = {
    {"unturned flies right", 0, {4, 0}},
    {"quarter turn flies up", 90, {0, 4}},
    {"half turn flies left", 180, {-4, 0}},
    {"turned down a little", -30, {4 * 0.8660254f, -2}},
};

} // namespace

class BulletFlight : public BulletFixture, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(BulletFlight, VelocityIsTheSpawnRotationsRightAxisTimesSpeed) {
    const FlightCase& c = GetParam();
    GameObject& b = fire({1, 2}, c.rotation, 4);
    rw.frames(1, 0.02f); // on start sets the velocity, then the frame's step moves it
    const Vec2 v = b.getComponent<Rigidbody>()->velocity;
    EXPECT_NEAR(v.x, c.velocity.x, 1e-5);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-5);
    rw.frames(49, 0.02f); // 50 steps: one second
    // After one second the distance covered equals the velocity, so the quarter turn goes from (1,
    // 2) to (1, 6).
    EXPECT_NEAR(b.position().x, 1 + c.velocity.x, 1e-3) << "the body moves on by itself";
    EXPECT_NEAR(b.position().y, 2 + c.velocity.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Bullet, BulletFlight, ::testing::ValuesIn(kFlightCases),
                         testing_support::ByName());

// Ten frames at time scale 0 must neither move the bullet nor spoil its start: the first frame at
// normal scale sets it going.
TEST_F(BulletFixture, FrozenTimeLeavesASpawnedBulletInPlace) {
    rw.world.clock().timeScale = 0;
    GameObject& b = fire({1, 2}, 0, 4);
    rw.frames(10);
    EXPECT_EQ(b.position().x, 1.0f);
    rw.world.clock().timeScale = 1;
    rw.frames(1);
    EXPECT_GT(b.position().x, 1.0f);
}

namespace {

// Which health component the target carries. It is chosen apart from the tag, so a case can pair a
// tag with the wrong component or with none.
enum class Target { None, Enemy, Boss };

struct HitCase {
    const char* name;
    const char* tag;
    Target carries;
    bool spent;     // the bullet is removed
    int32_t gained; // score
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

// The tag alone decides whether the bullet is spent, and the component decides whether the hit
// counts. An enemy gives 10 points and the boss 1, but only under the matching tag.
const HitCase kHitCases[] = {
    {"enemy", "Gear", Target::Enemy, true, 10},
    {"gear without an enemy", "Gear", Target::None, true, 0},
    {"boss", "Boss", Target::Boss, true, 1},
    {"boss tag without the boss", "Boss", Target::None, true, 0},
    {"enemy under another tag", "Untagged", Target::Enemy, false, 0},
    {"submarine", "Player", Target::None, false, 0},
    {"protected submarine", "Protected", Target::None, false, 0},
    {"boss projectile", "Projectile", Target::Boss, false, 0},
};

} // namespace

class BulletHit : public BulletFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BulletHit, HitsGearAndBossOnlyAndScoresPerHit) {
    const HitCase& c = GetParam();
    GameObject& target = rw.object("Target", {3, 0}, c.tag, {2, 2}, false);
    Enemy* enemy = c.carries == Target::Enemy ? &target.addComponent<Enemy>() : nullptr;
    Boss_Enemy* boss = c.carries == Target::Boss ? &target.addComponent<Boss_Enemy>() : nullptr;
    if (enemy) enemy->health = 5;
    // Only the maximum is set, yet the checks expect health 50 or 48, so the boss has to fill its
    // health from it once frames run.
    if (boss) boss->MaxHitpoints = 50;
    // The target's left edge is at 3 - 1 = 2 and the bullet's front at 1.5 + 0.25 = 1.75. Steps of
    // 0.1 bring the front to 1.85, 1.95 and then 2.05.
    GameObject& b = fire({1.5f, 0.5f}, 0, 5); // 0.1 a step: meets the target's edge in the third
    // From here the loop must ask the handle, because the reference b is dead once the bullet is
    // removed.
    const Handle<GameObject> bullet(&b);      // reads as none once removed

    Vec2 hitAt{}; // where the bullet was before the step that hit
    for (int i = 0; i < 10 && bullet; ++i) {
        rw.frames(1, 0.02f);
        // Updated only while the bullet lives, so it keeps the last position before the hit: about
        // 1.7, with the boom one step on at 1.8.
        if (bullet) hitAt = bullet->position();
    }
    // A Gear or Boss tag without its component uses up the bullet but brings no points, sound,
    // shake or boom.
    const bool struck = c.spent && c.carries != Target::None;

    EXPECT_EQ(!bullet, c.spent) << "removed by its first hit on Gear or Boss, else it flies on";
    EXPECT_EQ(score->score, 100 + c.gained) << "the same for every damage value";
    EXPECT_EQ(rw.plays(cue::Boommm), struck ? 1 : 0);
    EXPECT_EQ(rw.shaking(), struck);
    EXPECT_EQ(rw.count("Boom"), struck ? 1 : 0);
    if (enemy) {
        EXPECT_EQ(enemy->health, struck ? 3 : 5) << "TakeDamage(damage)";
    }
    if (boss) {
        EXPECT_EQ(boss->health, struck ? 48 : 50) << "TakeDamage(damage)";
    }
    if (struck) {
        GameObject* boom = rw.world.findByName("Boom");
        ASSERT_NE(boom, nullptr);
        EXPECT_NEAR(boom->position().x, hitAt.x + 0.1f, 1e-4) << "at the bullet's own position";
        EXPECT_NEAR(boom->position().y, 0.5f, 1e-4);
    }
    // Only an unspent bullet still exists, so b may be used again here. Ten steps in the loop and
    // ten more take it from 1.5 to 3.5, past the target's centre at 3.
    if (!c.spent) {
        rw.frames(10, 0.02f);
        EXPECT_GT(b.position().x, 3.0f) << "passes through";
    }
}

INSTANTIATE_TEST_SUITE_P(Bullet, BulletHit, ::testing::ValuesIn(kHitCases),
                         testing_support::ByName());

TEST_F(BulletFixture, TurnedBulletsBoomIsUnturned) {
    GameObject& target = rw.object("Target", {0, 0}, tag::Gear, {2, 2}, false);
    target.addComponent<Enemy>().health = 3;
    // Speed 0 inside the target makes the hit happen in the first frame, at the spawn point
    // itself. The boom takes that position but not the 135 degrees.
    fire({0.2f, -0.3f}, 135, 0);
    rw.frames(1);
    GameObject* boom = rw.world.findByName("Boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_FLOAT_EQ(boom->position().x, 0.2f);
    EXPECT_FLOAT_EQ(boom->position().y, -0.3f);
    EXPECT_EQ(boom->rotation(), 0.0f);
}

TEST_F(BulletFixture, EveryHitScoresAndAKillingHitLetsTheEnemyDie) {
    GameObject& target = rw.object("Target", {0, 0}, tag::Gear, {2, 2}, false);
    auto& enemy = target.addComponent<Enemy>();
    enemy.health = 6; // three hits of 2
    // Health goes 6, 4, 2, 0. Each bullet is spent in its own frame, so no hit is counted twice,
    // and the killing hit scores as well: 100 + 3 * 10 = 130.
    for (int i = 0; i < 3; ++i) {
        fire({0, 0}, 0, 0);
        rw.frames(1);
    }
    EXPECT_EQ(score->score, 130);
    EXPECT_EQ(rw.count("Target"), 0) << "the third hit kills, inside TakeDamage";
    EXPECT_EQ(rw.count("PlayerBullet"), 0);
}

// --- DestroyAll -------------------------------------------------------------

namespace {

// The scene covers the ways an object can relate to the tag: active with it, inactive with it, an
// untagged parent of a tagged child, and one with another tag.
struct DestroyAllFixture : ::testing::Test {
    DestroyAllFixture() {
        clearer = &rw.world.createObject("Continue").addComponent<DestroyAll>();
        clearer->nameTag = tag::Gear;
        mine = &rw.object("Mine", {1, 0}, tag::Gear);
        dormant = &rw.object("Dormant", {2, 0}, tag::Gear);
        dormant->setActive(false);
        auto shoal = std::make_unique<GameObject>("Shoal"); // untagged, with a tagged child
        shoal->addChild(std::make_unique<GameObject>("Fish")).tag = tag::Gear;
        // Ownership moves into the scene and leaves the local pointer empty, so the object is
        // reached through the returned reference.
        shoal_ = &rw.world.addToScene(std::move(shoal));
        player = &rw.object("Player", {0, 0}, tag::Player);
        rw.frames(1);
    }
    testing_support::RunWorld rw;
    DestroyAll* clearer = nullptr;
    GameObject *mine = nullptr, *dormant = nullptr, *shoal_ = nullptr, *player = nullptr;
};

} // namespace

TEST_F(DestroyAllFixture, RemovesEveryLiveObjectWithTheTagAndNothingElse) {
    // Taken before the call, while the child can still be found by path. Afterwards the handle
    // tells whether it is gone.
    const Handle<GameObject> fish(shoal_->findPath("Fish"));
    // Called by name, the way a binding reaches it; the next test calls the method directly.
    clearer->gameObject().callMethod("SomeFunction");
    // Removal has two stages. The object is marked at once and can still be read through its
    // pointer here, but after the next frame it must only be looked for by name.
    EXPECT_TRUE(mine->removed()) << "hidden from lookups at once";
    // Dormant still has the tag, so a null result also shows that this lookup skips inactive
    // objects.
    EXPECT_EQ(rw.world.findByTag(tag::Gear), nullptr);
    rw.frames(1);
    EXPECT_EQ(rw.count("Mine"), 0);
    EXPECT_FALSE(fish) << "a tagged child goes, its untagged parent stays";
    EXPECT_EQ(rw.count("Shoal"), 1);
    EXPECT_EQ(rw.count("Player"), 1);
    dormant->setActive(true);
    EXPECT_EQ(rw.count("Dormant"), 1) << "inactive at the call: untouched";
}

TEST_F(DestroyAllFixture, NoMatchOrNoTagRemovesNothing) {
    clearer->nameTag = "Boss";
    clearer->SomeFunction();
    // Checked before the tag is cleared, because the message from the second call would stay in
    // the captured log. A tag that matches nothing is not reported.
    EXPECT_FALSE(rw.world.log().contains("nameTag"));
    clearer->nameTag.clear();
    clearer->SomeFunction();
    EXPECT_TRUE(rw.world.log().contains("nameTag")) << "an unset tag is a scene mistake, reported";
    rw.frames(1);
    EXPECT_EQ(rw.count("Mine"), 1);
    EXPECT_EQ(rw.count("Player"), 1);
    EXPECT_EQ(rw.count("Shoal"), 1);
}
