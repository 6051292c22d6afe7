#pragma once
// Reads scene and template files into object trees. Strict: unknown keys,
// wrong types, unknown components or fields are AssetErrors naming the file
// and the JSON path.
#include "engine/core/game_object.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/data/load_context.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// A scene or template from a file on disk, or from a document already parsed
// (parseJson on a buffer: what tools and fuzzers call). `displayName` names the
// file in every AssetError.
std::vector<std::unique_ptr<GameObject>> loadSceneObjects(World& world, const std::filesystem::path& file,
                                                          const std::string& displayName);
std::vector<std::unique_ptr<GameObject>> loadSceneFromJson(World& world, const nlohmann::json& scene,
                                                          const std::string& displayName);
std::unique_ptr<GameObject> loadTemplateObject(World& world, const std::filesystem::path& file,
                                               const std::string& displayName);
std::unique_ptr<GameObject> loadTemplateFromJson(World& world, const nlohmann::json& root, const std::string& displayName);

// One object (with its children) from JSON; object references are left in ctx.
std::unique_ptr<GameObject> loadObject(World& world, const nlohmann::json& j, LoadContext& ctx, const std::string& path);

} // namespace engine
