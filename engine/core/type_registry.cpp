/*
 * Maps component names to TypeInfo records it does not own, so each record must outlive the
 * registry.
 */
#include "engine/core/type_registry.hpp"

#include <cassert>

namespace engine {

void TypeRegistry::add(const TypeInfo& info) {
    assert(!info.name.empty() && "A component type's describe() must give it a name");
    auto [it, inserted] = types_.emplace(info.name, &info);
    // Adding the same record twice is allowed: emplace keeps the first entry and the addresses
    // match.
    assert((inserted || it->second == &info) && "Two component types registered under one name");
    (void)it;
    (void)inserted;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

} // namespace engine
