#pragma once
// The desktop's sound device: the audio model played on SDL2_mixer. Each voice
// owns one reserved mixer channel (voice id == channel number), so a burst of
// one-shots can never cut off a source's sound; one-shots take free channels
// above the reserved ones. With no device, openAudioDevice hands back the null
// backend instead and the game runs the same, silently.
#include "engine/audio/audio_backend.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

class Log;

class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int kOneShotChannels = 16;    // free channels kept for overlapping one-shots
    static constexpr int kMaxOneShotChannels = 64; // past this many playing at once, a one-shot is dropped

    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    int createVoice() override;
    void play(int voice, const AudioClip* clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void playOneShot(const AudioClip* clip, float volume) override;
    bool isPlaying(int voice) const override;
    void destroyVoice(int voice) override;
    void update(float) override {}

private:
    friend std::unique_ptr<AudioBackend> openAudioDevice(Log& log);
    explicit MixerAudioBackend(Log& log); // the mixer is already open; this object closes it

    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };
    struct Converted {
        std::vector<std::uint8_t> data;               // must outlive the chunk that points into it
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;  // none for an empty or unconvertible clip
    };

    // The clip in the device's format, converted on first use; none if it has nothing to play.
    Mix_Chunk* chunkFor(const AudioClip* clip);
    // Programmer misuse (an id never created, or destroyed) asserts; without asserts it is ignored.
    bool known(int voice) const;
    // Sizes the mixer to the voices plus the one-shot pool and reserves the voices' channels.
    void allocateChannels();
    int freeOneShotChannel();

    Log& log_;
    int frequency_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
    std::vector<bool> alive_; // indexed by voice id; destroyed ids are handed out again
    int oneShotChannels_ = kOneShotChannels;
    std::unordered_map<const AudioClip*, Converted> chunks_;
};

// Opens the default sound device (44100 Hz stereo). When there is none, logs one
// line saying so and returns a NullAudioBackend. Only one device may be open at a time.
std::unique_ptr<AudioBackend> openAudioDevice(Log& log);

// The clip's samples as a device plays them: resampled to `frequency` (reading
// past the end wraps to the start, so a clip that loops cleanly still does),
// converted to the SDL audio `format` and copied to each of `channels`.
// Empty when the clip has no samples or the format cannot be converted to.
std::vector<std::uint8_t> toDeviceSamples(const AudioClip& clip, int frequency, std::uint16_t format, int channels);

} // namespace engine
