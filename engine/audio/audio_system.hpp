#pragma once
// Owns the audio backend and the clip cache; AudioSources play through it.
// Clips are synthesised from assets/sounds/<path>.json and kept for the
// world's life, across scene loads. The first audio source to join a scene
// has every definition synthesised, so no clip is ever made mid-frame when a
// cue is first heard or an object carrying a sound is spawned.
#include "engine/audio/audio_clip.hpp"

#include <map>
#include <memory>
#include <string>

namespace engine {

class AudioBackend;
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
    // Synthesises every definition under sounds/ once; later calls do nothing.
    void prepareAll();
    // True once the clip at sounds/<path>.json has been made, or has failed to be.
    bool has(const std::string& path) const { return clips_.count(path) > 0; }
    void update(float realDt);
    void clear() {}

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_; // none: failed to load
    bool prepared_ = false;
};

} // namespace engine
