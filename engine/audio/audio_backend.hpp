#pragma once
// Where sounds go: a mixer with one voice (channel) per audio source plus
// fire-and-forget one-shots. The desktop maps it onto mixer channels; the
// headless runner and tests use NullAudioBackend, which records what played.
//
// Clips are borrowed: a clip passed to play or playOneShot must outlive its
// playback (the audio system's clip cache keeps them for the program's life).
// Volumes are 0..1; voices are ids from createVoice.
namespace engine {

struct AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A new voice, silent until played. Ids are never negative.
    virtual int createVoice() = 0;
    // Plays `clip` on `voice` from its start, replacing whatever the voice was playing.
    virtual void play(int voice, const AudioClip* clip, float volume, bool loop) = 0;
    // Silences the voice; nothing happens if it was already silent.
    virtual void stop(int voice) = 0;
    // Changes the volume of the voice's current and later sounds.
    virtual void setVolume(int voice, float volume) = 0;
    // Plays `clip` once, overlapping anything else; it cannot be stopped.
    virtual void playOneShot(const AudioClip* clip, float volume) = 0;
    // True while the voice's sound has not reached its end (a looping sound never does).
    virtual bool isPlaying(int voice) const = 0;
    // Stops the voice and frees it; its id must not be used again.
    virtual void destroyVoice(int voice) = 0;
    // Called once a frame with real (unscaled) seconds; sounds ignore the time scale.
    virtual void update(float realDt) = 0;
};

} // namespace engine
