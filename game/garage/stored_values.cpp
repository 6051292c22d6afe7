/*
 * Reads integers from a store that also holds other types, and logs values that do not fit without
 * changing them.
 */
#include "game/garage/stored_values.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/store/settings_store.hpp"

namespace game {

std::optional<int32_t> storedInt(engine::World& world, const std::string& key, std::string_view otherwise) {
    using Kind = engine::SettingsStore::Kind;
    engine::SettingsStore& store = world.store();
    switch (store.kind(key)) {
    // An absent key is normal, for example on a first run, so it gives no warning.
    case Kind::None: return std::nullopt;
    case Kind::Int: return store.getInt(key);
    case Kind::Float:
        world.log().warningf("Settings key '{}' holds the float {}, not an integer; {}", key, store.getFloat(key),
                             otherwise);
        return std::nullopt;
    case Kind::String:
        world.log().warningf("Settings key '{}' holds the text \"{}\", not an integer; {}", key, store.getString(key),
                             otherwise);
        return std::nullopt;
    }
    // Reached only if the kind is none of the four above.
    return std::nullopt;
}

void warnIfNotFlag(engine::World& world, const std::string& key, int32_t value, std::string_view effect) {
    // Only reports: a value of 7 is logged, and the caller still decides what to do with it.
    if (value == 0 || value == 1) return;
    world.log().warningf("Settings key '{}' holds {}, neither 0 nor 1; {}", key, value, effect);
}

} // namespace game
