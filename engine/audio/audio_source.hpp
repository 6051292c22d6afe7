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

private:
    const AudioClip* resolve(const std::string& path) const;
    float heard() const { return mute ? 0.0f : volume_; }

    float volume_ = 1;
    int voice_ = -1;
};

} // namespace engine
