#pragma once
// A fault a behaviour meets every frame or every press (a reference that is
// not set, a stored value it cannot use) is worth one line in the log, not
// one a frame: OnceLog remembers what it has already said.
#include "engine/core/world.hpp"
#include "engine/services/log.hpp"

#include <set>
#include <string>

namespace game {

class OnceLog {
public:
    // Logs `text` as an error the first time `what` is reported; later reports say nothing.
    void error(engine::World& world, const std::string& what, const std::string& text) {
        if (said_.insert(what).second) world.log().error(text);
    }
    void warning(engine::World& world, const std::string& what, const std::string& text) {
        if (said_.insert(what).second) world.log().warning(text);
    }

private:
    std::set<std::string> said_;
};

} // namespace game
