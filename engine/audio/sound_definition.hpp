#pragma once
// A sound definition as read from its JSON file (the format is described in
// synthesiser.hpp): every voice placed in time, a sequence's notes already
// turned into voices, and the clip's length settled. Reading is strict: every
// fault is an AssetError naming the file and the JSON path of the field.
#include "engine/data/asset_error.hpp"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class Glide { Exponential, Linear };

// Shortest envelope segment: anything quicker clicks.
inline constexpr double kMinFade = 0.002;

// What one definition may ask for. The largest real one, the run's music, is a
// 30 s loop of 82 voices ringing about 330 s in all; these leave room for
// several times that while keeping a mistyped definition from taking minutes
// and gigabytes to load.
inline constexpr double kMaxSoundSeconds = 120;   // the clip, and any time inside it
inline constexpr std::size_t kMaxSoundVoices = 1000; // voices and sequence notes of every pass
inline constexpr double kMaxVoiceSeconds = 1200;  // how long all the voices ring, added up

// How a voice sounds, apart from when and at what pitch.
struct Tone {
    Wave wave = Wave::Sine;
    double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.05;
    double volume = 1.0;
    double duty = 0.5; // square only: the high part of each cycle
    Glide glide = Glide::Exponential;
};

struct SoundVoice {
    Tone tone;
    double start = 0, duration = 0;
    double frequency = 0, slideTo = 0; // slideTo == frequency: no slide
    uint32_t seed = 1;                 // noise seed, one per voice

    // When the voice falls silent: note-off plus its release.
    double end() const { return start + duration + std::max(tone.release, kMinFade); }
};

struct SoundDefinition {
    double volume = 1;     // master gain, applied after mixing
    bool loop = false;     // tails past the end wrap onto the start
    double length = 0;     // seconds of the clip
    double ringsUntil = 0; // when the last voice falls silent (past `length`: cut off, with a fade)
    std::vector<SoundVoice> voices;
};

// Reads `def`; content errors throw AssetError naming `fileName` and the JSON path.
SoundDefinition readSoundDefinition(const nlohmann::json& def, const std::string& fileName);

} // namespace engine
