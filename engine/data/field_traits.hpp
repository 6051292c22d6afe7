/*
 * Turns JSON values into typed component fields, with the loader picked at compile time from the
 * field's C++ type. Plain values are read in place, and lists hand each element to its own type's
 * loader with the index added to the path, so an error names the exact element. Handles bind at
 * once to a template, or through a callback left with the LoadContext that writes to the handle's
 * address, so the field must not move until that callback has run. kHoldsHandles marks the types
 * that also offer remap.
 */
#pragma once
// How each kind of designer field is read from JSON and remapped on copy.
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/data/load_context.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Names for enum fields: specialise with `static constexpr std::pair<const char*, E> values[] = {...};`
template <class E>
struct EnumNames;

// A reader for a field's value, naming the file being loaded and the field's path.
inline JsonReader fieldReader(const nlohmann::json& j, const LoadContext& ctx, const std::string& path) {
    return JsonReader(j, ctx.file(), path);
}

// The second parameter is there for enable_if: the enum specialisation below uses it to match
// every enum type at once.
template <class M, class = void>
struct FieldTraits; // no loader for this field type: add a specialisation

template <>
struct FieldTraits<bool> {
    static constexpr bool kHoldsHandles = false;
    static const char* typeName() { return "bool"; }
    static void load(bool& v, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        v = fieldReader(j, ctx, path).asBool();
    }
};

template <>
struct FieldTraits<int32_t> {
    static constexpr bool kHoldsHandles = false;
    static const char* typeName() { return "int"; }
    static void load(int32_t& v, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        // The bounds handed to asInt are those of int32_t, so a value within them survives the
        // narrowing cast unchanged.
        v = static_cast<int32_t>(
            fieldReader(j, ctx, path).asInt(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
};

template <>
struct FieldTraits<float> {
    static constexpr bool kHoldsHandles = false;
    static const char* typeName() { return "float"; }
    static void load(float& v, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        v = fieldReader(j, ctx, path).asFloat();
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr bool kHoldsHandles = false;
    static const char* typeName() { return "string"; }
    static void load(std::string& v, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        v = fieldReader(j, ctx, path).asString();
    }
};

template <>
struct FieldTraits<Vec2> {
    static constexpr bool kHoldsHandles = false;
    static const char* typeName() { return "[x, y]"; }
    static void load(Vec2& v, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        const JsonReader r = fieldReader(j, ctx, path);
        // The shape is checked before any element is touched, so [1, 2, 3] is an error rather than
        // being cut to its first two numbers.
        if (!r.isArray() || r.size() != 2) r.failType("[x, y]");
        v.x = r[0].asFloat();
        v.y = r[1].asFloat();
    }
};

template <>
struct FieldTraits<Color> {
    static constexpr bool kHoldsHandles = false;
    static const char* typeName() { return "[r, g, b, a]"; }
    static void load(Color& c, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        const JsonReader r = fieldReader(j, ctx, path);
        if (!r.isArray() || (r.size() != 3 && r.size() != 4)) r.failType("a colour [r, g, b, a] on a 0 to 1 scale");
        float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
        // Alpha is set before the loop so that three numbers give an opaque colour: [1, 0.5, 0]
        // fills r, g and b and leaves a at 1, while a fourth number overwrites it.
        c.a = 1;
        for (std::size_t i = 0; i < r.size(); ++i) *parts[i] = static_cast<float>(r[i].asNumber(0, 1));
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kHoldsHandles = false;
    static const char* typeName() { return "name"; }
    static void load(E& v, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        // Names must match exactly, case included. A value that is not a string skips the search
        // and ends in the same error as an unknown name.
        if (j.is_string())
            for (const auto& [n, value] : EnumNames<E>::values)
                if (j.get_ref<const std::string&>() == n) {
                    v = value;
                    return;
                }
        // The list of accepted names is built only on failure; names A and B read "one of A, B".
        std::string names;
        for (const auto& [n, value] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(n);
        fieldReader(j, ctx, path).failType("one of " + names);
    }
};

// An object: a template path ("enemies/fish") or {"object": "path/in/this/file"}.
// A component: the same, and the field's type picks the component on that object.
template <class T>
struct FieldTraits<Handle<T>> {
    static constexpr bool kHoldsHandles = true;
    static const char* typeName() { return std::is_same_v<T, GameObject> ? "object" : "component"; }
    // Shared by both reference forms, so a component field reports a missing component the same
    // way whether the object came from a template or from this file.
    static void bindTo(Handle<T>& h, GameObject& o, LoadContext& ctx, const std::string& path) {
        if constexpr (std::is_same_v<T, GameObject>) {
            h.reset(&o);
        } else {
            T* c = o.getComponent<T>();
            if (!c) ctx.fail(path, fmt::format("object '{}' has no component of the type this field needs", o.path()));
            h.reset(c);
        }
    }
    static void load(Handle<T>& h, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            h = nullptr;
        } else if (j.is_string()) {
            // A template reference is resolved during this call, unlike an object reference, which
            // goes through a callback.
            bindTo(h, ctx.templateRef(j.get<std::string>(), path), ctx, path);
        } else if (j.is_object() && j.size() == 1 && j.contains("object") && j["object"].is_string()) {
            // The callback may run after load has returned, so it holds the handle's address and
            // its own copy of the path; the path parameter is a reference that could be gone by
            // then.
            Handle<T>* target = &h;
            std::string p = path;
            ctx.objectRef(j["object"].get<std::string>(), path, [target, &ctx, p](GameObject& o) { bindTo(*target, o, ctx, p); });
        } else {
            fieldReader(j, ctx, path).failType("a template path, {\"object\": \"path\"} or null");
        }
    }
    static void remap(Handle<T>& h, const RemapTable& table) { h.remap(table); }
};

template <class X>
struct FieldTraits<std::vector<X>> {
    // Taken from the element type, so it carries through nested lists down to the innermost
    // element.
    static constexpr bool kHoldsHandles = FieldTraits<X>::kHoldsHandles;
    static std::string typeNameStr() { return std::string(FieldTraits<X>::typeName()) + "[]"; }
    static const char* typeName() {
        // The static string keeps the returned pointer valid after the call. Each element type
        // gets its own: int32_t gives "int[]", a list of those "int[][]".
        static const std::string n = typeNameStr();
        return n.c_str();
    }
    static void load(std::vector<X>& v, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        fieldReader(j, ctx, path).expectArray();
        // Reserve first: pending object references keep the elements' addresses.
        v.clear();
        v.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // The element is created first and loaded in its final place, so an address taken by a
            // handle's loader is that of the stored element, not of a temporary.
            v.emplace_back();
            FieldTraits<X>::load(v.back(), j[i], ctx, jsonChild(path, i));
        }
    }
    static void remap(std::vector<X>& v, const RemapTable& table) {
        // Types without handles have no remap function, so the call must be compiled out for them;
        // a plain if would not build for a list of ints.
        if constexpr (FieldTraits<X>::kHoldsHandles)
            for (auto& x : v) FieldTraits<X>::remap(x, table);
    }
};

// A list of flags. std::vector<bool> hands out proxies, not bool&, so it
// needs its own loader.
template <>
struct FieldTraits<std::vector<bool>> {
    static constexpr bool kHoldsHandles = false;
    static const char* typeName() { return "bool[]"; }
    static void load(std::vector<bool>& v, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        fieldReader(j, ctx, path).expectArray();
        // Clearing drops any defaults already in the list. No reserve is needed, since no callback
        // keeps the address of a flag.
        v.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            bool flag = false;
            FieldTraits<bool>::load(flag, j[i], ctx, jsonChild(path, i));
            v.push_back(flag);
        }
    }
};

} // namespace engine
