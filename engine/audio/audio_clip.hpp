#pragma once
// A sound ready to play: mono float samples in [-1, 1] at a fixed rate.
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kDefaultSampleRate = 44100;

    std::string name;                      // what it was loaded as ("sounds/Clik.json"); shown in logs and summaries
    int sampleRate = kDefaultSampleRate;   // samples a second
    std::vector<float> samples;            // mono, each in [-1, 1]

    // Seconds the clip lasts.
    float length() const;
};

} // namespace engine
