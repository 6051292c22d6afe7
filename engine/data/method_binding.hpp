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
        const JsonReader r = fieldReader(j, ctx, path);
        if (!r.isObject()) r.failType("{\"object\": path, \"method\": name}");
        r.expectKeys({"object", "method"}, "a binding");
        const JsonReader object = r.required("object");
        const std::string objectPath = object.asString();
        b.method = r.required("method").asString();
        MethodBinding* target = &b;
        ctx.objectRef(objectPath, object.path(), [target](GameObject& o) { target->object.reset(&o); });
    }
    static void remap(MethodBinding& b, const RemapTable& table) { b.object.remap(table); }
};

} // namespace engine
