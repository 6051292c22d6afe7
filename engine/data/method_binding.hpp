#pragma once
// A call of a named method on an object, bound in scene data:
//   { "object": "Canvas/Pause", "method": "MengerPause" }
// or, for a method that takes a sound, with the clip it gets:
//   { "object": "Cues/Click", "method": "PlayAudio", "clip": "cues/clik" }
#include "engine/audio/sound_clip.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/field_traits.hpp"

namespace engine {

struct MethodBinding {
    Handle<GameObject> object;
    std::string method;
    SoundClip clip; // empty path: the binding passes no clip

    bool hasClip() const { return !clip.path.empty(); }

    // Calls the method on every component of the object that registered it,
    // with the clip when the binding has one. A method whose argument does
    // not fit the binding is skipped and counted as mismatched.
    GameObject::MethodCalls invoke() const {
        if (GameObject* o = object.get()) return o->callMethodWith(method, hasClip() ? &clip : nullptr);
        return {};
    }
};

template <>
struct FieldTraits<MethodBinding> {
    static constexpr bool kHoldsHandles = true;
    static const char* typeName() { return "binding"; }
    static void load(MethodBinding& b, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        const JsonReader r = fieldReader(j, ctx, path);
        if (!r.isObject()) r.failType("{\"object\": path, \"method\": name}");
        r.expectKeys({"object", "method", "clip"}, "a binding");
        const JsonReader object = r.required("object");
        const std::string objectPath = object.asString();
        b.method = r.required("method").asString();
        b.clip = {};
        if (auto clip = r.member("clip")) {
            b.clip.path = clip->asString();
            if (b.clip.path.empty()) clip->fail("a clip is a sound path under assets/sounds, not empty");
        }
        MethodBinding* target = &b;
        ctx.objectRef(objectPath, object.path(), [target](GameObject& o) { target->object.reset(&o); });
    }
    static void remap(MethodBinding& b, const RemapTable& table) { b.object.remap(table); }
};

} // namespace engine
