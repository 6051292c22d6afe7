#pragma once
namespace engine {
class TypeRegistry;
// Registers the engine's own component types (colliders, animators, widgets...).
void registerBuiltinTypes(TypeRegistry& types);
} // namespace engine
