/*
 * Derives a clip's length in seconds: 22050 samples at 44100 give 0.5.
 */
#include "engine/audio/audio_clip.hpp"

namespace engine {

float AudioClip::length() const {
    if (sampleRate <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(samples.size()) / sampleRate);
}

} // namespace engine
