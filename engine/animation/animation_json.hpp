/*
 * Small checks and typed reads over raw nlohmann JSON, each taking the JSON path of the value so
 * that a failure can name the place. A caller first makes sure it holds an object, then that its
 * keys are known, and then fetches and converts the members. Conversions go through FieldTraits,
 * so values follow the same rules as fields loaded elsewhere through it.
 */
#pragma once
// Strict JSON reading shared by the clip and controller loaders (private to animation/).
#include "engine/data/field_traits.hpp"
#include "engine/data/load_context.hpp"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace engine::animation_json {

inline void expectObject(const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) ctx.fail(path, "expected an object, got " + describeJsonType(j));
}

// Every key of j must be one of `allowed`.
inline void onlyKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, LoadContext& ctx,
                     const std::string& path) {
    // Needs an object, since it.key() throws on an array; expectObject comes first. An unknown key
    // "foo" under "/tracks/0" is reported at "/tracks/0/foo", with the allowed keys listed.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        std::string list;
        for (const char* a : allowed) {
            known = known || it.key() == a;
            list += (list.empty() ? "" : ", ") + std::string(a);
        }
        if (!known) ctx.fail(path + "/" + it.key(), "unknown key '" + it.key() + "' (keys here: " + list + ")");
    }
}

// Returns a reference into j, so j must outlive it. The contains check has to come first, because
// the const operator[] must not be used with a missing key.
inline const nlohmann::json& required(const nlohmann::json& j, const char* key, LoadContext& ctx, const std::string& path) {
    if (!j.contains(key)) ctx.fail(path, std::string("missing '") + key + "'");
    return j[key];
}

// The starting value is only a placeholder that load overwrites; the same holds for the two
// readers below.
inline float number(const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    float v = 0;
    FieldTraits<float>::load(v, j, ctx, path);
    return v;
}

inline bool boolean(const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    bool v = false;
    FieldTraits<bool>::load(v, j, ctx, path);
    return v;
}

inline std::string string(const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    std::string v;
    FieldTraits<std::string>::load(v, j, ctx, path);
    return v;
}

} // namespace engine::animation_json
