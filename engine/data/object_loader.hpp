#pragma once
// Reads scene and template files into object trees. Strict: unknown keys,
// wrong types, unknown components or fields are AssetErrors naming the file
// and the JSON path.
#include "engine/core/game_object.hpp"
#include "engine/data/load_context.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// Parses a JSON file; a syntax error is an AssetError with the byte offset.
nlohmann::json readJsonFile(const std::filesystem::path& file, const std::string& displayName);

std::vector<std::unique_ptr<GameObject>> loadSceneObjects(World& world, const std::filesystem::path& file,
                                                          const std::string& displayName);
std::unique_ptr<GameObject> loadTemplateObject(World& world, const std::filesystem::path& file,
                                               const std::string& displayName);

// One object (with its children) from JSON; object references are left in ctx.
std::unique_ptr<GameObject> loadObject(World& world, const nlohmann::json& j, LoadContext& ctx, const std::string& path);

} // namespace engine
