#pragma once
namespace engine {
class TypeRegistry;
}
namespace game {
// Registers the promotion banner's behaviours (Banner, CheckBanner, RandomNumber).
void registerPromoTypes(engine::TypeRegistry& types);
} // namespace game
