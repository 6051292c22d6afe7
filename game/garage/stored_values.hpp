#pragma once
// Reading the garage's integers back from the settings store. The store keeps
// whatever type was written under a key; a value the garage cannot use is
// logged with its key, and the caller goes on as if it were absent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

// The integer under `key`; none when the key is absent, and none with a
// warning naming the key and `otherwise` (what happens instead) when it holds
// a float or a string.
std::optional<int32_t> storedInt(engine::World& world, const std::string& key, std::string_view otherwise);

// A flag stored as 0 or 1 that holds another integer: a warning naming the
// key, its value and `effect`. Nothing for 0 or 1.
void warnIfNotFlag(engine::World& world, const std::string& key, int32_t value, std::string_view effect);

} // namespace game
