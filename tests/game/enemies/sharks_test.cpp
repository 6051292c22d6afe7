// The sharks: the whale shark's random pick of its projectiles, and the
// designer names of every shark part. Their hop, charge and shots are the
// pirates' and puffers' rules, tested with those.
#include "spawn_probe.hpp"

#include "game/enemies/sharks.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace enemies_test;
using testing_support::RunWorld;
using testing_support::ScratchAssets;

// Fires many shots with no frame in between, so nothing moves and the sightings come purely from
// Shoot().
TEST(WhaleSharkShot, OverManyShotsEveryProjectileComesUpAlikeEachAtTheFirePoint) {
    RunWorld run;
    run.cues({"BulDead"});
    // The list is shared between tests, and both its size and its first entry are checked below.
    sightings().clear();
    GameObject& o = run.world.createObject("Whale");
    o.local = {8, -1.5f, 0, 0, 1, 1};
    auto& whale = o.addComponent<Shoot_Whale_Shark>();
    // The label is the same as the template's name, so a sighting tells which projectile was
    // picked.
    for (const char* kind : {"bolt", "orb", "spread"})
        whale.bullet.emplace_back(&probeTemplate(run, std::string("projectiles/") + kind, kind, kind));
    auto fp = std::make_unique<GameObject>("FirePoint");
    // The whale is unturned, so the shots appear at (8 - 1, -1.5 + 0.2) = (7, -1.3), with rotation
    // 180.
    fp->local = {-1, 0.2f, 0, 180, 1, 1};
    whale.FirePoint.reset(&o.addChild(std::move(fp)));
    run.frames(1);

    constexpr int kShots = 900;
    for (int i = 0; i < kShots; ++i) whale.Shoot();

    EXPECT_EQ(run.plays("BulDead"), kShots);
    ASSERT_EQ(sightings().size(), static_cast<std::size_t>(kShots)) << "one projectile a shot";
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < sightings().size(); ++i) {
        const Sighting& s = sightings()[i];
        ++seen[s.label];
        // The first shot is enough for these checks. Its soundsBefore must be 1, as only its own
        // cue has been played by then.
        if (i == 0) {
            EXPECT_EQ(s.soundsBefore, 1u) << "the cue before the projectile";
            EXPECT_EQ(s.at, whale.FirePoint.get()->position());
            EXPECT_FLOAT_EQ(s.rotation, 180.0f);
            // The projectile stands on its own in the scene and is not a child of the whale, so it
            // does not follow the whale's movement.
            EXPECT_TRUE(s.root);
        }
    }
    // The map holds only labels that were seen, so the loop below could not notice a projectile
    // that never came up.
    ASSERT_EQ(seen.size(), 3u) << "every member comes up";
    // An even pick gives 300 each with a deviation of sqrt(900 * 1/3 * 2/3), about 14. Counts from
    // 225 to 375 pass, so chance alone hardly ever fails this.
    for (const auto& [kind, n] : seen) EXPECT_NEAR(n, kShots / 3, 75) << kind; // about 5 standard deviations
}

// Checks that each key in the file reaches the field of the same spelling, "Yincremet" included,
// and that the trigger types can be created by name on child objects.
TEST(SharkFields, LoadUnderTheirDesignerNames) {
    ScratchAssets assets;
    assets.write("scenes/Sharks.json", R"({ "objects": [
      { "name": "Hammerhead", "components": [
          { "type": "Hammerhead_speed", "speed": 8 },
          { "type": "Hammerhead_Up_down", "StarVariants": ["shell", "shell"], "Yincremet": 1.5 } ],
        "children": [ { "name": "Charge", "components": [ { "type": "Trigger_Hammerhead_shark" } ] } ] },
      { "name": "Whale", "components": [
          { "type": "Shoot_Whale_Shark", "speed": 5, "bullet": ["shell", "shell", "shell"],
            "FirePoint": { "object": "Whale/Mouth" } } ],
        "children": [ { "name": "Mouth" }, { "name": "Reach", "components": [ { "type": "Trigger_Shoot_whale_shark" } ] } ] }
    ] })");
    RunWorld run(assets.options());
    run.world.loadSceneFile(assets.options().assetsRoot / "scenes/Sharks.json", "Sharks");

    GameObject* hammer = run.world.findByName("Hammerhead");
    EXPECT_EQ(hammer->getComponent<Hammerhead_speed>()->speed, 8.0f);
    EXPECT_EQ(hammer->getComponent<Hammerhead_Up_down>()->Yincremet, 1.5f);
    EXPECT_EQ(hammer->getComponent<Hammerhead_Up_down>()->StarVariants.size(), 2u);
    EXPECT_NE(hammer->findPath("Charge")->getComponent<Trigger_Hammerhead_shark>(), nullptr);
    GameObject* whaleObj = run.world.findByName("Whale");
    auto* whale = whaleObj->getComponent<Shoot_Whale_Shark>();
    EXPECT_EQ(whale->speed, 5.0f);
    EXPECT_EQ(whale->bullet.size(), 3u);
    // The file gives the path from the scene's root, "Whale/Mouth", and it must lead to the same
    // object as the path from the whale.
    EXPECT_EQ(whale->FirePoint.get(), whaleObj->findPath("Mouth"));
    EXPECT_NE(whaleObj->findPath("Reach")->getComponent<Trigger_Shoot_whale_shark>(), nullptr);
}
