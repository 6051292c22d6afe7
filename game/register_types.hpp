#pragma once
namespace engine {
class TypeRegistry;
}
namespace game {
// Registers every behaviour of the game under the name scene files use.
void registerTypes(engine::TypeRegistry& types);
} // namespace game
