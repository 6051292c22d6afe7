#include "engine/audio/audio_system.hpp"

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/synthesiser.hpp"
#include "engine/core/world.hpp"
#include "engine/data/asset_error.hpp"
#include "engine/services/log.hpp"
#include "engine/services/resources.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace engine {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend) : world_(world), backend_(std::move(backend)) {}
AudioSystem::~AudioSystem() = default;

const AudioClip* AudioSystem::clip(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second.get();
    const std::string file = "sounds/" + path + ".json";
    std::unique_ptr<AudioClip> loaded;
    auto resolved = world_.resources().resolve(file);
    if (!resolved || !world_.resources().exists(file)) {
        world_.log().errorf("{}: no such sound", file);
    } else {
        try {
            loaded = std::make_unique<AudioClip>(loadClipFile(*resolved, file));
        } catch (const AssetError& e) {
            world_.log().error(e.what());
        }
    }
    return clips_.emplace(path, std::move(loaded)).first->second.get();
}

void AudioSystem::prepareAll() {
    if (prepared_) return;
    prepared_ = true;
    namespace fs = std::filesystem;
    const auto folder = world_.resources().resolve("sounds");
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec)) return;
    std::vector<std::string> paths;
    for (fs::recursive_directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path relative = it->path().lexically_relative(*folder);
        paths.push_back(relative.replace_extension().generic_string());
    }
    std::sort(paths.begin(), paths.end()); // the same order, and the same log, on every machine
    for (const std::string& p : paths) clip(p);
}

void AudioSystem::update(float realDt) { backend_->update(realDt); }

} // namespace engine
