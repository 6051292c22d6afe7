#pragma once
// An audio backend with no device: it keeps time for every sound and records
// each play, stop and one-shot, so tests and the headless summary can tell
// what played.
#include "engine/audio/audio_backend.hpp"

#include <string>
#include <vector>

namespace engine {

struct AudioEvent {
    enum class Kind { Play, Stop, OneShot };
    Kind kind = Kind::Play;
    std::string clip;   // the clip's name; for Stop, what the voice was playing ("" if nothing)
    float volume = 0;   // clamped to 0..1, as it would be heard; 0 for Stop
    bool loop = false;
    int voice = -1;     // -1 for one-shots
};

class NullAudioBackend : public AudioBackend {
public:
    int createVoice() override;
    void play(int voice, const AudioClip* clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void playOneShot(const AudioClip* clip, float volume) override;
    bool isPlaying(int voice) const override;
    void destroyVoice(int voice) override;
    void update(float realDt) override;

    // Every play, stop and one-shot since the start or the last clear(), in call order.
    const std::vector<AudioEvent>& events() const { return events_; }
    // Forgets the recorded events; what is playing keeps playing.
    void clear() { events_.clear(); }

    float volume(int voice) const;
    // The clip the voice is playing, or "" when it is silent.
    std::string playingClip(int voice) const;
    // Voices created and not yet destroyed.
    int liveVoices() const {
        int n = 0;
        for (const auto& v : voices_) n += v.alive;
        return n;
    }
    // One-shots that have not reached their end yet.
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

private:
    struct Sound {
        std::string clip;
        float length = 0;    // seconds, copied so a freed clip cannot dangle here
        float elapsed = 0;
        bool loop = false;
        bool playing = false;
    };
    struct Voice {
        bool alive = false;
        float volume = 1;
        Sound sound;
    };
    static void advance(Sound& s, float dt);
    // Programmer misuse (an id never created, or destroyed) asserts; without asserts it is ignored.
    bool known(int voice) const;

    std::vector<Voice> voices_;   // indexed by id; destroyed ids are never reused, so stale ids are caught
    std::vector<Sound> oneShots_;
    std::vector<AudioEvent> events_;
};

} // namespace engine
