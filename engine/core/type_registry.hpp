#pragma once
// Component types by the name scene files use for them.
#include "engine/core/type_info.hpp"

#include <map>
#include <string>
#include <vector>

namespace engine {

template <class T>
const TypeInfo& typeOf();

class TypeRegistry {
public:
    template <class T>
    void add() {
        add(typeOf<T>());
    }
    void add(const TypeInfo& info);
    const TypeInfo* find(const std::string& name) const;

private:
    std::map<std::string, const TypeInfo*> types_;
};

} // namespace engine
