#pragma once
// A content error: a bad asset, table or save. It names the file and the field.
#include <stdexcept>
#include <string>

namespace engine {

struct AssetError : std::runtime_error {
    AssetError(std::string file_, std::string jsonPath, std::string what)
        : std::runtime_error(file_ + ": " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " + what),
          file(std::move(file_)), path(std::move(jsonPath)) {}
    std::string file, path;
};

} // namespace engine
