#pragma once
// Owns the audio backend and the clip cache; AudioSources play through it.
// Clips are synthesised from assets/sounds/<path>.json and kept for the
// world's life, across scene loads. A scene load has the clips of every source
// in the scene and in every template loaded by then (what the scene can spawn)
// made before the scene starts, so no clip is made mid-frame when a cue is first
// heard or a copy carrying a sound is spawned, and no scene pays for sounds it
// cannot play.
#include "engine/audio/audio_clip.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
class GameObject;
class World;

class AudioSystem {
public:
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioBackend& backend() { return *backend_; }
    // Only while no source holds a voice (the world checks).
    void replaceBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }
    // The clip at sounds/<path>.json, or none; a bad definition is logged once with file and field.
    const AudioClip* clip(const std::string& path);
    // Makes every clip the parts in these trees and in every loaded template may
    // play: sources' clips and the clips their bindings pass (Component::listSounds).
    void prepareFor(const std::vector<std::unique_ptr<GameObject>>& sceneRoots);
    // True once the clip at sounds/<path>.json has been made, or has failed to be.
    bool has(const std::string& path) const { return clips_.count(path) > 0; }
    void update(float realDt);
    void clear() {}

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_; // none: failed to load
};

} // namespace engine
