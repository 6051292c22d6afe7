#pragma once
// A call of a named method on an object, bound in scene data:
//   { "object": "Canvas/Pause", "method": "MengerPause" }
#include "engine/core/game_object.hpp"
#include "engine/data/field_traits.hpp"

namespace engine {

struct MethodBinding {
    Handle<GameObject> object;
    std::string method;

    // Calls the method on every component of the object that registered it.
    void invoke() const {
        if (GameObject* o = object.get()) o->callMethod(method);
    }
};

template <>
struct FieldTraits<MethodBinding> {
    static constexpr bool kHoldsHandles = true;
    static const char* typeName() { return "binding"; }
    static void load(MethodBinding& b, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_object()) ctx.fail(path, "expected {\"object\": path, \"method\": name}, got " + describeJsonType(j));
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "object" && it.key() != "method") ctx.fail(path + "/" + it.key(), "unknown key");
        if (!j.contains("object") || !j["object"].is_string()) ctx.fail(path + "/object", "expected an object path");
        if (!j.contains("method") || !j["method"].is_string()) ctx.fail(path + "/method", "expected a method name");
        b.method = j["method"].get<std::string>();
        MethodBinding* target = &b;
        ctx.objectRef(j["object"].get<std::string>(), path + "/object", [target](GameObject& o) { target->object.reset(&o); });
    }
    static void remap(MethodBinding& b, const RemapTable& table) { b.object.remap(table); }
};

} // namespace engine
