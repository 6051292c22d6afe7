// The puffers' spine (its hit on the submarine, and the bubble it passes
// through) and the up-and-down puffer (its strike at its marker, its trail).
#include "spawn_probe.hpp"

#include "game/enemies/puffers.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace enemies_test;
using testing_support::RunWorld;
using testing_support::ScratchAssets;

namespace {

// A camera, the cues, a hit effect ("H") and a burst ("E") that note their spawns.
class PufferScene {
public:
    // The sightings are shared by all scenes rather than owned by one, so they are emptied first.
    // Otherwise checks by index, such as sightings()[0], would read what an earlier test's probes
    // left behind.
    PufferScene() {
        sightings().clear();
        run.cues({"HitPlayer", "BulDead", "FuguPop", "Move"});
        run.camera();
        hit = &probeTemplate(run, "effects/stars", "Stars", "H");
        burst = &probeTemplate(run, "effects/burst", "Burst", "E");
    }

    // A spine named "Hazard" at `at`, turned by `turn`, flying at `speed`.
    FuguBullet& spine(Vec2 at, float turn, float speed = 10) {
        // At turn 0 the spine flies left, and at 180 it flies right. The turn therefore sets the
        // side from which it must start to meet a submarine near the origin.
        GameObject& o = run.object("Hazard", at, "Untagged", {0.3f, 0.1f});
        o.local.rotation = turn;
        auto& b = o.addComponent<FuguBullet>();
        b.speed = speed;
        b.effectBoom.reset(burst);
        b.StarVariants.emplace_back(hit);
        return b;
    }

    // The spine's own cue and the puffer's own cue share the letter N, so one helper serves both
    // strikers. H and E come from the probes' labels and are merged in among the sounds.
    std::string trace() { return enemies_test::trace(run, {{"HitPlayer", 'P'}, {"BulDead", 'N'}, {"FuguPop", 'N'}}); }

    RunWorld run;
    // Both pointers refer to templates registered in `run`, so they are of use only while this
    // scene lives.
    GameObject* hit = nullptr;
    GameObject* burst = nullptr;
};

} // namespace

// Runs the strike through real frames and then reads it back from three sources: the trace for the
// order, the sightings for place and state at each spawn, and the world for what is left
// afterwards.
TEST(FuguBulletHit, StarsOnTheSubmarineBurstAtTheSpineThenDamageThenGone) {
    PufferScene s;
    Player& sub = submarine(s.run, "Sub", {0, 0.5f});
    s.spine({-3, 0.5f}, 180); // turned: it comes from behind, flying right
    // A frame is 0.02 s, so at speed 10 the spine moves 0.2 a frame and covers the 3 units to the
    // submarine's centre in 15 frames. The limit of 40 only ends the loop if the contact never
    // comes.
    for (int i = 0; i < 40 && s.run.count("Hazard") > 0; ++i) s.run.frames(1);
    ASSERT_EQ(s.run.count("Hazard"), 0) << "the spine never hit";

    // Read as hit effect, "HitPlayer", burst, own cue. The up-and-down puffer has a different
    // order, so the two must not be assumed alike.
    EXPECT_EQ(s.trace(), "HPEN");
    ASSERT_EQ(sightings().size(), 2u);
    const Sighting& stars = sightings()[0];
    const Sighting& burst = sightings()[1];
    EXPECT_EQ(stars.at, (Vec2{0, 0.5f})) << "the hit effect on the submarine";
    // Only a bound is checked, because the exact x depends on the collider widths and on where the
    // 0.2 steps happen to fall.
    EXPECT_LT(burst.at.x, -0.2f) << "the burst where the spine is, short of the submarine";
    EXPECT_EQ(burst.at.y, 0.5f);
    for (const Sighting& seen : sightings()) {
        SCOPED_TRACE(seen.label);
        EXPECT_EQ(seen.rotation, 0.0f) << "unturned, whatever the spine's heading";
        // Each probe copies the health as it spawns. Full health at both spawns puts the damage
        // after the burst, the later of the two.
        EXPECT_EQ(seen.health, kStartHealth) << "damage after the effects and cues";
        EXPECT_TRUE(seen.hazardThere) << "removal last";
    }
    EXPECT_TRUE(s.run.shaking());
    EXPECT_EQ(sub.health, kStartHealth - 1) << "the default damage";
    EXPECT_EQ(FuguBullet().damage, 1);
}

TEST(FuguBulletHit, ItsDamageIsItsOwn) {
    PufferScene s;
    Player& sub = submarine(s.run, "Sub", {0, 0});
    // The damage is set on the component before the first frame runs, so the strike reads 3 in
    // place of the default 1. The 2 units to the centre take 10 of the 30 frames.
    s.spine({2, 0}, 0).damage = 3;
    s.run.frames(30);
    EXPECT_EQ(sub.health, kStartHealth - 3);
}

// The parameter is the tag put on the submarine. The object keeps its Player behaviour in every
// case, so the tag alone decides that nothing happens.
class FuguBulletOtherTags : public ::testing::TestWithParam<const char*> {};

TEST_P(FuguBulletOtherTags, PassesThroughAndFliesOn) {
    PufferScene s;
    Player& sub = submarine(s.run, "Sub", {0, 0}, GetParam());
    FuguBullet& spine = s.spine({2, 0}, 0);
    s.run.frames(40); // 0.8 s at 10: well past the submarine
    ASSERT_EQ(s.run.count("Hazard"), 1);
    // From x = 2, flying left for 40 frames of 0.02 s at speed 10, the spine ends at 2 - 8 = -6. A
    // stop or slowdown at the contact would leave it short of that.
    EXPECT_NEAR(spine.gameObject().position().x, -6, 1e-3f) << "at full speed, unchecked";
    EXPECT_EQ(sub.health, kStartHealth);
    EXPECT_EQ(s.run.count("Stars") + s.run.count("Burst"), 0);
    EXPECT_EQ(s.run.plays("HitPlayer") + s.run.plays("BulDead"), 0);
    EXPECT_FALSE(s.run.shaking());
}

INSTANTIATE_TEST_SUITE_P(Spine, FuguBulletOtherTags, ::testing::Values("Protected", "Gear", "Untagged"),
                         [](const auto& i) { return testing_support::caseName(i.param); });

// Separates two lookups within one strike. The stars go to a Player searched for in the whole
// world, while the damage goes to a Player on the touched object. Either may find nothing without
// stopping the burst or the removal.
TEST(FuguBulletLookups, WhatIsMissingIsSkippedAndTheSpineStillGoes) {
    struct Case {
        const char* name;
        bool submarineElsewhere; // a Player away from the touched object, found by type
    };
    for (const Case c : {Case{"a submarine elsewhere", true}, Case{"no Player at all", false}}) {
        SCOPED_TRACE(c.name);
        PufferScene s;
        // At (5, -3) this submarine is off the spine's path, which runs left along y = 0 from x =
        // 2, so only the decoy can be touched.
        Player* elsewhere = c.submarineElsewhere ? &submarine(s.run, "Sub", {5, -3}) : nullptr;
        s.run.object("Decoy", {0, 0}, tag::Player); // tagged, but no Player
        s.spine({2, 0}, 0);
        s.run.frames(30);
        EXPECT_EQ(s.run.count("Hazard"), 0);
        EXPECT_EQ(s.run.count("Burst"), 1);
        EXPECT_EQ(s.run.count("Stars"), c.submarineElsewhere ? 1 : 0);
        if (elsewhere) {
            EXPECT_EQ(elsewhere->health, kStartHealth) << "damage only to the touched object's Player";
            ASSERT_FALSE(sightings().empty());
            // Index 0 is the stars, since the hit effect spawns before the burst.
            EXPECT_EQ(sightings()[0].at, (Vec2{5, -3})) << "the stars at the Player found by type";
        }
    }
}

namespace {

// The up-and-down puffer, named "Hazard", turned a quarter, its DeadPoint a
// turned marker off its centre.
Fugu_Up_down& updownPuffer(PufferScene& s, Vec2 at, float speed) {
    // The object is put together outside the world and added only when its components, its marker
    // and the handle to that marker are in place, so it never runs half built.
    auto root = std::make_unique<GameObject>("Hazard");
    root->local = {at.x, at.y, 0, 90, 1, 1};
    root->addComponent<Collider>().size = {0.5f, 0.5f};
    root->addComponent<Rigidbody>();
    auto& p = root->addComponent<Fugu_Up_down>();
    p.speed = speed;
    p.Namerr = "FuguPop";
    p.effectDeadFugu.reset(s.burst);
    auto marker = std::make_unique<GameObject>("DeadPoint");
    // With the parent turned 90 degrees, the local offset (0.3, 0) points up. For a puffer at (4,
    // 1) the marker stands at (4, 1.3), and its rotation adds up to 90 + 25 = 115.
    marker->local = {0.3f, 0, 0, 25, 1, 1};
    p.DeadPoint.reset(&root->addChild(std::move(marker)));
    // Moving the unique_ptr hands over ownership but leaves the object where it is on the heap, so
    // `p` can still be returned.
    s.run.world.addToScene(std::move(root));
    return p;
}

} // namespace

TEST(FuguUpDownStrike, OwnCueAndBurstAtTheMarkerFirstThenTheRestAndGone) {
    PufferScene s;
    GameObject& stars = *s.hit;
    Player& sub = submarine(s.run, "Sub", {0, 0});
    // This strike draws its hit effect from the submarine's own HealthVariants, whereas the spine
    // takes one from its StarVariants.
    sub.HealthVariants.emplace_back(&stars);
    Fugu_Up_down& puffer = updownPuffer(s, {0, 3}, 25); // turned: its leftward scroll takes it down
    // Both places are noted before each frame, because the puffer is gone once the strike has run.
    // The last pair is where it stood when it struck: the contact is handled before that frame's
    // scroll, so the hit effect can be compared exactly.
    Vec2 markerAt{}, pufferAt{};
    for (int i = 0; i < 30 && s.run.count("Hazard") > 0; ++i) {
        markerAt = puffer.DeadPoint.get()->position();
        pufferAt = puffer.gameObject().position();
        s.run.frames(1);
    }
    ASSERT_EQ(s.run.count("Hazard"), 0);

    EXPECT_EQ(s.trace(), "NEHP");
    ASSERT_EQ(sightings().size(), 2u);
    const Sighting& burst = sightings()[0];
    const Sighting& hit = sightings()[1];
    EXPECT_NEAR(burst.at.x, markerAt.x, 1e-4f) << "the burst at DeadPoint, not at the puffer";
    EXPECT_NEAR(burst.at.y, markerAt.y, 1e-4f);
    // Keeps the check on the burst meaningful: if marker and puffer stood at the same spot, a
    // burst at the wrong one would pass unnoticed.
    EXPECT_NE(markerAt, pufferAt);
    EXPECT_FLOAT_EQ(burst.rotation, 115.0f) << "with DeadPoint's rotation";
    EXPECT_EQ(hit.at, pufferAt) << "the hit effect at the puffer";
    EXPECT_EQ(hit.rotation, 0.0f) << "unturned";
    EXPECT_TRUE(s.run.shaking());
    EXPECT_EQ(sub.health, kStartHealth - 2) << "the default damage";
    EXPECT_EQ(Fugu_Up_down().damage, 2);

    s.run.frames(10);
    EXPECT_EQ(sub.health, kStartHealth - 2) << "once";
}

TEST(FuguUpDownStrike, IgnoresTheBubble) {
    PufferScene s;
    Player& sub = submarine(s.run, "Sub", {0, 0}, tag::Protected);
    // At speed 25 the puffer drops 0.5 a frame, so 12 frames take it from y = 1 to y = -5, right
    // through the submarine and out below.
    updownPuffer(s, {0, 1}, 25);
    s.run.frames(12);
    EXPECT_EQ(s.run.count("Hazard"), 1);
    EXPECT_EQ(sub.health, kStartHealth);
    EXPECT_EQ(s.run.count("Burst"), 0);
}

TEST(FuguUpDownTrail, SpawnsAtTheMarkerWithItsRotationThenPlaysMove) {
    PufferScene s;
    GameObject& trailA = probeTemplate(s.run, "effects/trail_a", "TrailA", "A");
    GameObject& trailB = probeTemplate(s.run, "effects/trail_b", "TrailB", "B");
    // Speed 0 holds the puffer still, so all 40 trail pieces can be compared with one fixed place.
    Fugu_Up_down& puffer = updownPuffer(s, {4, 1}, 0);
    puffer.MoveEffectt = {Template(&trailA), Template(&trailB)};
    s.run.frames(1);
    for (int i = 0; i < 40; ++i) puffer.MoveEffect();

    EXPECT_EQ(s.run.plays("Move"), 40);
    ASSERT_EQ(sightings().size(), 40u);
    int a = 0;
    for (std::size_t i = 0; i < sightings().size(); ++i) {
        const Sighting& seen = sightings()[i];
        a += seen.label == "A";
        // Each call records one sound, so the piece from call i must have seen exactly i of them.
        // Had the cue come first, it would have seen i + 1.
        EXPECT_EQ(seen.soundsBefore, i) << "the trail comes before its \"Move\"";
        EXPECT_NEAR(seen.at.x, 4, 1e-5f);
        EXPECT_NEAR(seen.at.y, 1.3f, 1e-5f);
        EXPECT_FLOAT_EQ(seen.rotation, 115.0f);
    }
    // If both members are equally likely, 40 picks that all fall on one of them have a chance of
    // about 2 in 10^12, so these bounds do not fail by bad luck.
    EXPECT_GT(a, 0) << "a random member of the list";
    EXPECT_LT(a, 40);
    EXPECT_EQ(s.run.count("Hazard"), 1) << "the trail is no strike";
}

// The JSON keys must match the described field names letter by letter, odd spellings included. The
// damage values differ from the defaults, so a key that was not read shows up as a wrong number.
TEST(PufferFields, LoadUnderTheirDesignerNamesAndAnimationsReachTheirMethods) {
    ScratchAssets assets;
    assets.write("scenes/Puffers.json", R"({ "objects": [
      { "name": "Shooter", "components": [
          { "type": "EnemyFugu", "speed": 4, "damage": 3, "bullet": "shell", "FirePoint": { "object": "Shooter/Muzzle" } } ],
        "children": [ { "name": "Muzzle" }, { "name": "Reach", "components": [ { "type": "HoTtriggeer" } ] } ] },
      { "name": "Spine", "components": [
          { "type": "FuguBullet", "speed": 9, "damage": 2, "effectBoom": "shell", "StarVariants": ["shell", "shell"] } ] },
      { "name": "Bobber", "components": [
          { "type": "Fugu_Up_down", "speed": 5, "DeadPoint": { "object": "Bobber/Mark" }, "Namerr": "FuguPop",
            "effectDeadFugu": "shell", "damage": 4, "StarVariants": ["shell"], "MoveEffectt": ["shell", "shell", "shell"] } ],
        "children": [ { "name": "Mark" } ] },
      { "name": "Plain", "components": [ { "type": "EnemyFugu" }, { "type": "FuguBullet" }, { "type": "Fugu_Up_down" } ] }
    ] })");
    RunWorld run(assets.options());
    run.world.loadSceneFile(assets.options().assetsRoot / "scenes/Puffers.json", "Puffers");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(run.world.log().captured().empty()) << run.world.log().captured().front().text;

    GameObject* shooterObj = run.world.findByName("Shooter");
    auto* shooter = shooterObj->getComponent<EnemyFugu>();
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->speed, 4.0f);
    EXPECT_EQ(shooter->damage, 3);
    EXPECT_NE(shooter->bullet.get(), nullptr);
    // The scene file names the object by its path from the scene's root, "Shooter/Muzzle", while
    // findPath starts at the shooter itself.
    EXPECT_EQ(shooter->FirePoint.get(), shooterObj->findPath("Muzzle"));
    EXPECT_NE(shooterObj->findPath("Reach")->getComponent<HoTtriggeer>(), nullptr);
    auto* spine = run.world.findByName("Spine")->getComponent<FuguBullet>();
    EXPECT_EQ(spine->speed, 9.0f);
    EXPECT_EQ(spine->damage, 2);
    EXPECT_NE(spine->effectBoom.get(), nullptr);
    EXPECT_EQ(spine->StarVariants.size(), 2u);
    GameObject* bobberObj = run.world.findByName("Bobber");
    auto* bobber = bobberObj->getComponent<Fugu_Up_down>();
    EXPECT_EQ(bobber->speed, 5.0f);
    EXPECT_EQ(bobber->DeadPoint.get(), bobberObj->findPath("Mark"));
    EXPECT_EQ(bobber->Namerr, "FuguPop");
    EXPECT_NE(bobber->effectDeadFugu.get(), nullptr);
    EXPECT_EQ(bobber->damage, 4);
    EXPECT_EQ(bobber->StarVariants.size(), 1u);
    EXPECT_EQ(bobber->MoveEffectt.size(), 3u);

    GameObject* plain = run.world.findByName("Plain");
    // With no fields given in the file, the values set in the classes must survive loading.
    EXPECT_EQ(plain->getComponent<EnemyFugu>()->damage, 1);
    EXPECT_EQ(plain->getComponent<FuguBullet>()->damage, 1);
    EXPECT_EQ(plain->getComponent<Fugu_Up_down>()->damage, 2);

    // Animation events find these methods by their name as text, so renaming one breaks the event
    // without a compile error.
    EXPECT_EQ(shooterObj->callMethod("Shoot"), 1) << "the shooting animation's event";
    EXPECT_EQ(bobberObj->callMethod("MoveEffect"), 1) << "the bobbing animation's event";
}
