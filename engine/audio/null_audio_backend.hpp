#pragma once
// An audio backend with no device: it keeps time for every sound, counts what
// was started, and keeps the latest plays, stops and one-shots in order, so
// tests and the headless summary can tell what played. What it keeps stays
// small however long the run: a day of play is counts, not a list.
#include "engine/audio/audio_backend.hpp"

#include <cstddef>
#include <cstdint>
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

// How many times one clip was started, by play or as a one-shot.
struct PlayCount {
    std::string clip;
    int64_t times = 0;
};

class NullAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kKeptEvents = 1024; // events() holds at least this many of the latest
    int createVoice() override;
    void play(int voice, const AudioClip* clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void playOneShot(const AudioClip* clip, float volume) override;
    bool isPlaying(int voice) const override;
    void destroyVoice(int voice) override;
    void update(float realDt) override;

    // The latest plays, stops and one-shots since the start or the last clear(),
    // oldest first: all of them until there have been 2 x kKeptEvents, then at
    // least the last kKeptEvents.
    const std::vector<AudioEvent>& events() const { return events_; }
    // Each clip started since the start or the last clear(), in the order each
    // was first started, with how many times.
    const std::vector<PlayCount>& started() const { return started_; }
    // Plays and one-shots since the start or the last clear().
    int64_t totalStarted() const { return totalStarted_; }
    // Forgets the record and the counts; what is playing keeps playing.
    void clear();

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
    void record(AudioEvent e);
    // Programmer misuse (an id never created, or destroyed) asserts; without asserts it is ignored.
    bool known(int voice) const;

    std::vector<Voice> voices_;   // indexed by id; destroyed ids are never reused, so stale ids are caught
    std::vector<Sound> oneShots_;
    std::vector<AudioEvent> events_;
    std::vector<PlayCount> started_; // a handful of clips: a list beats a map
    int64_t totalStarted_ = 0;
};

} // namespace engine
