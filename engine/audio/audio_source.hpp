#pragma once
// AudioSource: plays one clip on its own voice, and one-shots over it.
#include "engine/core/component.hpp"
#include "engine/core/describe.hpp"

#include <string>

namespace engine {

struct AudioClip;

class AudioSource : public Component {
public:
    HADAL_COMPONENT(AudioSource)

    std::string clip;        // path under assets/sounds without ".json" ("cues/pickup")
    bool loop = false;
    bool playOnLoad = false; // starts whenever the object becomes live, first or again
    bool mute = false;       // plays silently (the sound switch)

    template <class D>
    static void describe(D& d) {
        d.name("AudioSource");
        d.field("clip", &AudioSource::clip);
        d.field("volume", &AudioSource::volume_);
        d.field("loop", &AudioSource::loop);
        d.field("playOnLoad", &AudioSource::playOnLoad);
        d.field("mute", &AudioSource::mute);
    }

    float volume() const { return volume_; }
    void setVolume(float v); // kept within 0 to 1
    void setMute(bool m);
    // A fade on top of the volume, set by code (a crossfade), never by a scene:
    // what is heard is mute ? 0 : volume x gain, so a fade and the sound setting
    // (which sets the volume) do not undo each other. 1 unless changed.
    float gain() const { return gain_; }
    void setGain(float g); // kept within 0 to 1

    // From the start, replacing what this source was playing.
    void play();
    void stop();
    // Overlapping, fire and forget; the source's own clip when none is given.
    void playOneShot(const std::string& clipPath = {});
    bool isPlaying() const;
    int voice() const { return voice_; } // the backend voice, -1 until attached

    void attach() override;
    void liveChanged(bool live) override;
    void detach() override;
    void listSounds(std::vector<std::string>& paths) const override {
        if (!clip.empty()) paths.push_back(clip);
    }

private:
    const AudioClip* resolve(const std::string& path) const;
    float heard() const { return mute ? 0.0f : volume_ * gain_; }
    void sendVolume();

    float volume_ = 1;
    float gain_ = 1;
    int voice_ = -1;
};

} // namespace engine
