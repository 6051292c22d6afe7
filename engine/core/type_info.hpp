#pragma once
// Runtime description of a component type: how to make, copy and load it,
// its designer fields, its callable methods and which hooks it overrides.
#include "engine/core/handle.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class LoadContext;
struct SoundClip;

enum Hook : uint32_t {
    HookLoad = 1u << 0,
    HookStart = 1u << 1,
    HookEachFrame = 1u << 2,
    HookEachPhysicsStep = 1u << 3,
    HookContactBegin = 1u << 4,
    HookWhileInContact = 1u << 5,
    HookContactEnd = 1u << 6,
    HookDragBegin = 1u << 7,
    HookDrag = 1u << 8,
    HookQuit = 1u << 9,
};

struct FieldInfo {
    std::string name;
    std::string typeName; // for messages and dumps: "float", "object", "Text", "template[]"
    std::function<void(Component&, const nlohmann::json&, LoadContext&, const std::string& jsonPath)> load;
    std::function<void(Component&, const RemapTable&)> remap; // empty when the field holds no handles
    // A rule on the loaded value (a list's length): empty when it holds, else what is wrong.
    // Empty function when the field has no rule.
    std::function<std::string(const Component&)> check;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;                           // set when the method takes nothing
    std::function<void(Component&, const SoundClip&)> callWithClip; // set when it takes a sound clip

    bool takesClip() const { return static_cast<bool>(callWithClip); }
};

struct TypeInfo {
    std::string name;
    bool isBehaviour = false;
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(const std::string& n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* method(const std::string& n) const {
        for (const auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
    bool has(Hook h) const { return (hooks & h) != 0; }
};

} // namespace engine
