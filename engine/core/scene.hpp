#pragma once
// The loaded scene: its name, build index and root objects.
#include "engine/core/game_object.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Scene {
    std::string name;
    int buildIndex = -1;
    std::vector<std::unique_ptr<GameObject>> roots;
};

} // namespace engine
