/*
 * Looks up sound clips by path, making each from its JSON file on the first request and keeping
 * the outcome in clips_. Preparing a scene walks its trees and the loaded templates and sends the
 * paths their components list through that same lookup, so a later request for a listed path is
 * answered from the cache.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/synthesiser.hpp"
#include "engine/core/template_library.hpp"
#include "engine/core/world.hpp"
#include "engine/data/asset_error.hpp"
#include "engine/services/log.hpp"
#include "engine/services/resources.hpp"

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
    // A failed load is stored too, as a null clip, so the next request for that path returns none
    // without reading the file or logging again.
    return clips_.emplace(path, std::move(loaded)).first->second.get();
}

void AudioSystem::prepareFor(const std::vector<std::unique_ptr<GameObject>>& sceneRoots) {
    std::vector<std::string> paths;
    auto prepareTree = [this, &paths](GameObject& root) {
        root.forEachInTree([this, &paths](GameObject& o) {
            for (const auto& c : o.components()) {
                // The vector is shared by all the components; without this, paths from earlier
                // ones would be looked up again.
                paths.clear();
                c->listSounds(paths);
                for (const std::string& p : paths) clip(p);
            }
        });
    };
    for (const auto& r : sceneRoots) prepareTree(*r);
    world_.templates().forEach(prepareTree);
}

void AudioSystem::update(float realDt) { backend_->update(realDt); }

} // namespace engine
