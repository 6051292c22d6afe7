#pragma once
// The game's own assets, for tests that check the shipped enemy data, and a
// submarine built as the run scene has it.
#include "../support/run_world.hpp"

#include "engine/core/template_library.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/arsenal/spawn_markers.hpp"
#include "game/enemies/puffers.hpp"
#include "game/run/player.hpp"

#include <memory>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace enemies_test {

inline engine::WorldOptions shippedAssets() {
    engine::WorldOptions o;
    o.assetsRoot = HADAL_ASSETS_DIR;
    o.captureLog = true;
    return o;
}

// Names of the cue objects of the run scene: a cue named anywhere else plays nothing.
inline std::set<std::string> runCues() {
    std::ifstream in(std::string(HADAL_ASSETS_DIR) + "/scenes/Game.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::set<std::string> names;
    for (const auto& o : scene.at("objects"))
        if (o.at("name") == "Cues")
            for (const auto& c : o.at("children")) names.insert(c.at("name").get<std::string>());
    return names;
}

// The submarine's body as the run scene has it (its box, its layer, its tag),
// with a Player to take the damage.
inline game::Player& submarine(testing_support::RunWorld& run, float y, const std::string& name = "Sub") {
    auto o = std::make_unique<engine::GameObject>(name);
    o->tag = "Player";
    o->local.y = y;
    auto& box = o->addComponent<engine::Collider>();
    box.size = {1.3f, 0.55f};
    box.offset = {0.05f, -0.1f};
    o->addComponent<engine::Rigidbody>();
    auto& p = o->addComponent<game::Player>();
    p.health = 5;
    p.numOfHearts = 10;
    p.HealthVariants.emplace_back(&run.world.templates().get("effects/hit_spark"));
    return *run.world.addToScene(std::move(o)).getComponent<game::Player>();
}

// An enemy's projectile as shipped: it hurts through its FuguBullet, meets the
// submarine from the hazards' layer, and leaves once it has crossed the screen.
inline void expectShippedProjectile(const engine::GameObject& t) {
    const auto* shot = t.getComponent<game::FuguBullet>();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->effectBoom.get());
    EXPECT_FALSE(shot->StarVariants.empty());
    ASSERT_NE(t.getComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(t.getComponent<engine::Collider>()->layer, "Hazards");
    EXPECT_NE(t.getComponent<engine::Rigidbody>(), nullptr);
    const auto* destroy = t.getComponent<game::Destroy>();
    ASSERT_NE(destroy, nullptr);
    EXPECT_GE(destroy->destroyTime * shot->speed, 16.0f + 3.2f) << "gone before it has crossed the screen";
    EXPECT_LE(destroy->destroyTime, 6.0f);
}

} // namespace enemies_test
