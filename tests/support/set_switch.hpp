// The run scene holds one set of objects per submarine, all on in the file:
// its first frame switches them all off, and 0.1 s of game time later the
// selected submarine's set comes on. Tests that need the submarine from the
// start of a run step past that switch first.
#pragma once

#include "app/headless_runner.hpp"
#include "engine/core/world.hpp"
#include "game/run/player.hpp"

namespace testing_support {

// Runs the frames from a scene load until the selected submarine is live (a
// few frames; at most `limit`) and gives it, or none if no set came on.
inline game::Player* stepPastTheSetSwitch(engine::World& world, int limit = 60) {
    world.frame(hadal::kHeadlessFrame); // the sets go off in the first frame, before any of them starts
    for (int i = 0; i < limit; ++i) {
        if (auto* p = world.findObjectOfType<game::Player>()) return p;
        world.frame(hadal::kHeadlessFrame);
    }
    return world.findObjectOfType<game::Player>();
}

} // namespace testing_support
