// The pirates: the hopper's ram (Pirate_Boom) on the assembled hopper, the
// gunner's muzzle flash, and the designer names of every pirate part.
#include "spawn_probe.hpp"

#include "game/enemies/pirates.hpp"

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

// The lane-hopping pirate as its template puts it together: mover, hop and
// ram on one root named "Hazard", the charge area on a child.
struct Hopper {
    // The world owns all three. They dangle once the ram has used the hopper up, so check that
    // "Hazard" still exists before reading through them.
    GameObject* root;
    Speed_Pirate* mover;
    Pirate_Boom* ram;
};

// Puts the whole object together before it enters the scene. The component references stay good
// after the move, since only the owning pointer changes hands. The blast is passed in so that each
// test can watch for it.
Hopper pirateHopper(RunWorld& run, Vec2 at, float speed, GameObject& boom) {
    auto root = std::make_unique<GameObject>("Hazard");
    root->tag = tag::Gear;
    root->local = {at.x, at.y, 0, 0, 1, 1};
    root->addComponent<Collider>().size = {0.6f, 0.5f};
    root->addComponent<Rigidbody>();
    auto& mover = root->addComponent<Speed_Pirate>();
    mover.speed = speed;
    root->addComponent<Pirate_Move>().Yincremet = 1.5f;
    auto& ram = root->addComponent<Pirate_Boom>();
    ram.Namer = "Boommm";
    ram.effectBoom.reset(&boom);
    auto area = std::make_unique<GameObject>("Charge");
    auto& c = area->addComponent<Collider>();
    c.size = {3, 0.8f};
    // Three wide and centred 1.5 to the left, the area covers x -3 to 0 from the root, ahead of a
    // hopper that moves left. The body itself reaches only 0.3 to each side, so the area meets a
    // submarine well before the ram does.
    c.offset = {-1.5f, 0};
    area->addComponent<TriggerAttack>();
    root->addChild(std::move(area));
    GameObject& r = run.world.addToScene(std::move(root));
    return {&r, &mover, &ram};
}

// Common ground for the ram and flash tests: a world with cues, a camera and two probe templates
// that log a sighting when spawned. The constructor clears the log first, because it is shared
// between tests.
class PirateScene {
public:
    PirateScene() {
        sightings().clear();
        run.cues({"Boommm", "HitPlayer", "Vustrel"});
        run.camera();
        hit = &probeTemplate(run, "effects/hit", "Hit", "H");
        boom = &probeTemplate(run, "effects/boom", "Boom", "E");
    }
    // Adds the hit probe to the submarine's effects, so damage shows up as an "H" in the trace.
    // Passing another tag, such as Protected, gives a submarine the ram should ignore.
    Player& sub(Vec2 at, const std::string& tag = "Player") {
        Player& p = submarine(run, "Sub", at, tag);
        p.HealthVariants.emplace_back(hit);
        return p;
    }
    // Merges cues and spawns into one string in order: N and P stand for the two cues, while E and
    // H are the labels of the blast and hit probes.
    std::string trace() { return enemies_test::trace(run, {{"Boommm", 'N'}, {"HitPlayer", 'P'}}); }

    RunWorld run;
    GameObject* hit = nullptr;
    GameObject* boom = nullptr;
};

} // namespace

TEST(PirateBoomStrike, OwnCueAndBlastFirstThenTheRestAndTheHopperGoesWithItsArea) {
    PirateScene s;
    Player& sub = s.sub({0, 0});
    Hopper h = pirateHopper(s.run, {4, 0}, 20, *s.boom);
    // Position at the start of the latest frame, copied out because the root is gone after the
    // strike. It bounds where the effects may appear.
    Vec2 lastAt{};
    for (int i = 0; i < 30 && s.run.count("Hazard") > 0; ++i) {
        lastAt = h.root->position();
        s.run.frames(1);
    }
    ASSERT_EQ(s.run.count("Hazard"), 0) << "the ram never struck";

    // The ram's own cue, its blast, the submarine's hit effect, then the submarine's hit cue.
    EXPECT_EQ(s.trace(), "NEHP");
    for (const Sighting& seen : sightings()) {
        SCOPED_TRACE(seen.label);
        // Both effects must spawn while health is still full and the hopper still exists, so
        // damage and removal come after them.
        EXPECT_EQ(seen.health, kStartHealth);
        EXPECT_TRUE(seen.hazardThere);
        EXPECT_EQ(seen.rotation, 0.0f);
        // The hopper moves left, so it cannot strike to the right of where that frame began, and
        // contact comes before its centre reaches the submarine at 0.
        EXPECT_LE(seen.at.x, lastAt.x) << "at the pirate as it struck";
        EXPECT_GT(seen.at.x, 0.0f);
    }
    EXPECT_TRUE(s.run.shaking());
    EXPECT_EQ(sub.health, kStartHealth - 2) << "the ram's default damage";
    EXPECT_EQ(Pirate_Boom().damage, 2);
    EXPECT_EQ(s.run.world.findByName("Charge"), nullptr) << "its children go with it";

    // Further frames would expose a second strike or a repeated cue.
    s.run.frames(10);
    EXPECT_EQ(sub.health, kStartHealth - 2) << "once";
    EXPECT_EQ(s.run.plays("Boommm"), 1);
}

TEST(PirateBoomStrike, TheBubbleLetsItPassAndItStillCharges) {
    PirateScene s;
    Player& sub = s.sub({0, 0}, tag::Protected);
    Hopper h = pirateHopper(s.run, {2, 0}, 10, *s.boom);
    // From x 2 at speed 10 it has to travel more than 3 units to get beyond -1, which carries it
    // right across the submarine.
    s.run.frames(40); // through the submarine and past it
    EXPECT_EQ(s.run.count("Hazard"), 1);
    EXPECT_LT(h.root->position().x, -1.0f);
    EXPECT_EQ(sub.health, kStartHealth);
    EXPECT_EQ(s.run.count("Boom") + s.run.count("Hit"), 0);
    // A charge would show as a changed mover speed, so the unchanged 10 means the area ignored the
    // Protected tag too.
    EXPECT_EQ(h.mover->speed, 10.0f) << "nor did its area charge it under the bubble";
}

TEST(PirateBoomStrike, ItsOwnDamageAndATouchWithoutPlayerHurtsNobody) {
    PirateScene s;
    // Out of the hopper's path, this is the only Player component in the scene. The decoy carries
    // just the tag, so the ram is spent on it while the damage of 4 has nobody to reach.
    s.sub({9, 9});
    s.run.object("Decoy", {0, 0}, tag::Player);
    Hopper h = pirateHopper(s.run, {2, 0}, 20, *s.boom);
    h.ram->damage = 4;
    s.run.frames(20);
    EXPECT_EQ(s.run.count("Hazard"), 0) << "used up all the same";
    EXPECT_EQ(s.run.world.findObjectOfType<Player>()->health, kStartHealth);
}

TEST(PirateShootFlash, SpawnsBlumpAtTheFirePointWithItsRotationAndNoSound) {
    PirateScene s;
    GameObject& flash = probeTemplate(s.run, "effects/blump", "Blump", "B");
    GameObject& o = s.run.world.createObject("Gunner");
    // The gunner's rotation of 10 adds to the fire point's local 20, giving the 30 expected below.
    // It also swings the fire point around the gunner, so the position is compared with the fire
    // point's own and not with a fixed number.
    o.local = {5, 1.5f, 0, 10, 1, 1};
    auto& gunner = o.addComponent<PirateShoot>();
    gunner.Blump.reset(&flash);
    auto fp = std::make_unique<GameObject>("FirePoint");
    fp->local = {-0.5f, 0, 0, 20, 1, 1};
    gunner.FirePoint.reset(&o.addChild(std::move(fp)));
    // No frame is run: the flash has to spawn within the call. It must also be a root object, not
    // a child that would travel with the gunner.
    gunner.Inst();

    ASSERT_EQ(sightings().size(), 1u);
    EXPECT_EQ(sightings()[0].at, gunner.FirePoint.get()->position());
    EXPECT_FLOAT_EQ(sightings()[0].rotation, 30.0f);
    EXPECT_TRUE(sightings()[0].root);
    EXPECT_TRUE(s.run.audio().events().empty()) << "the flash is silent";
    EXPECT_EQ(s.run.count("Shell"), 0) << "and no shell";

    gunner.FirePoint.reset(nullptr);
    gunner.Inst();
    EXPECT_EQ(sightings().size(), 1u) << "no fire point, no flash";
}

// Scene files address these fields by the exact names used here, odd spellings such as Yincremet
// included, so renaming one would break saved scenes.
TEST(PirateFields, LoadUnderTheirDesignerNames) {
    ScratchAssets assets;
    // The damage values 3 and 2 differ from the defaults 2 and 1, so a key that was not read would
    // show. "Plain" sets no fields and checks those defaults. FirePoint is given as an object path
    // and has to resolve to the gunner's own child.
    assets.write("scenes/Pirates.json", R"({ "objects": [
      { "name": "Hopper", "components": [
          { "type": "Speed_Pirate", "speed": 7 },
          { "type": "Pirate_Move", "StarVariants": ["shell"], "Yincremet": 1.5 },
          { "type": "Pirate_Boom", "effectBoom": "shell", "Namer": "Boommm", "damage": 3 } ],
        "children": [ { "name": "Charge", "components": [ { "type": "TriggerAttack" } ] } ] },
      { "name": "Gunner", "components": [
          { "type": "PirateShoot", "speed": 6, "damage": 2, "bullet": "shell", "FirePoint": { "object": "Gunner/Muzzle" },
            "Blump": "shell" } ],
        "children": [ { "name": "Muzzle" }, { "name": "Reach", "components": [ { "type": "TriggerShootPorat" } ] } ] },
      { "name": "Plain", "components": [ { "type": "Pirate_Boom" }, { "type": "PirateShoot" } ] }
    ] })");
    RunWorld run(assets.options());
    run.world.loadSceneFile(assets.options().assetsRoot / "scenes/Pirates.json", "Pirates");

    GameObject* hopper = run.world.findByName("Hopper");
    EXPECT_EQ(hopper->getComponent<Speed_Pirate>()->speed, 7.0f);
    EXPECT_EQ(hopper->getComponent<Pirate_Move>()->Yincremet, 1.5f);
    EXPECT_EQ(hopper->getComponent<Pirate_Move>()->StarVariants.size(), 1u);
    auto* ram = hopper->getComponent<Pirate_Boom>();
    EXPECT_NE(ram->effectBoom.get(), nullptr);
    EXPECT_EQ(ram->Namer, "Boommm");
    EXPECT_EQ(ram->damage, 3);
    EXPECT_NE(hopper->findPath("Charge")->getComponent<TriggerAttack>(), nullptr);
    GameObject* gunnerObj = run.world.findByName("Gunner");
    auto* gunner = gunnerObj->getComponent<PirateShoot>();
    EXPECT_EQ(gunner->speed, 6.0f);
    EXPECT_EQ(gunner->damage, 2);
    EXPECT_NE(gunner->bullet.get(), nullptr);
    EXPECT_NE(gunner->Blump.get(), nullptr);
    EXPECT_EQ(gunner->FirePoint.get(), gunnerObj->findPath("Muzzle"));
    EXPECT_NE(gunnerObj->findPath("Reach")->getComponent<TriggerShootPorat>(), nullptr);
    GameObject* plain = run.world.findByName("Plain");
    EXPECT_EQ(plain->getComponent<Pirate_Boom>()->damage, 2);
    EXPECT_EQ(plain->getComponent<PirateShoot>()->damage, 1);
}
