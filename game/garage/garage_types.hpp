#pragma once
namespace engine {
class TypeRegistry;
}
namespace game {
// Registers the garage's behaviours (wallet, catalogue, shop, selection, the run's submarine sets).
void registerGarageTypes(engine::TypeRegistry& types);
} // namespace game
