#pragma once
// Shared by the fuzz programs: a scratch folder for the bytes under test and
// the game's real assets to resolve what they refer to.
#include "app/game_world.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hadal::fuzz {

// A private folder made once per process and removed at exit.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "hadal-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::path made = pattern;
        static struct Remover {
            std::filesystem::path p;
            ~Remover() {
                std::error_code ec;
                std::filesystem::remove_all(p, ec);
            }
        } remover{made};
        return made;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& file, const uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

// An assets folder inside the scratch folder holding a copy of one real
// subfolder ("animations"), since links out of an assets folder are refused.
inline std::filesystem::path scratchAssets(const std::string& copySubfolder) {
    const std::filesystem::path root = scratchDir() / "assets";
    std::filesystem::create_directories(root);
    if (!copySubfolder.empty())
        std::filesystem::copy(defaultAssetsDir() / copySubfolder, root / copySubfolder,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    return root;
}

} // namespace hadal::fuzz
