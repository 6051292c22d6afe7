#pragma once
// A sound asset passed to a method by a binding:
//   { "object": "Cues/Click", "method": "PlayAudio", "clip": "cues/clik" }
// reaches `void PlayAudio(const engine::SoundClip& clip)`. The path is under
// assets/sounds, without ".json"; its clip is made when the scene loads.
#include <string>

namespace engine {

struct SoundClip {
    std::string path;
};

} // namespace engine
