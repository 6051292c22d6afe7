#include "game/garage/garage_types.hpp"

#include "engine/core/type_registry.hpp"

namespace game {

void registerGarageTypes(engine::TypeRegistry& types) { (void)types; }

} // namespace game
