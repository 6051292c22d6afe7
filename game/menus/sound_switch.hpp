#pragma once
// The sound setting: one switch, on or off, kept under "Soundd". Only the
// exact string "no" means off; anything else (the key absent included) is on.
// Audio makes a source obey it, ButtonClip shows and flips it on the
// "ToggleSound" toggle, AudioMeneger plays the click sounds buttons pass.
#include "engine/audio/audio_source.hpp"
#include "engine/audio/sound_clip.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class World;
}

namespace game {

// True unless the stored setting is exactly "no".
bool soundOn(engine::World& world);

// Beside an audio source: each physics step, silent while the sound is off,
// back at its scene volume while it is on. The source keeps playing either way.
// So a switch made during a pause is heard only when time runs again.
class Audio : public engine::Behaviour {
public:
    HADAL_COMPONENT(Audio)

    template <class D>
    static void describe(D& d) {
        d.name("Audio");
    }

    void onStart() override;
    void eachPhysicsStep() override;

private:
    engine::Handle<engine::AudioSource> source_;
    float startVolume = 1; // the source's volume when this started
};

// Beside an audio source: plays the clip a button passes, over whatever the source plays.
class AudioMeneger : public engine::Behaviour {
public:
    HADAL_COMPONENT(AudioMeneger)

    template <class D>
    static void describe(D& d) {
        d.name("AudioMeneger");
        d.method("PlayAudio", &AudioMeneger::PlayAudio);
    }

    void PlayAudio(const engine::SoundClip& clip);
};

// On the sound toggle. Inert on any object not named exactly "ToggleSound".
// The toggle's press binds OnPointerDown and the toggle does not flip itself
// on the click, so what it shows is always what is stored.
class ButtonClip : public engine::Behaviour {
public:
    HADAL_COMPONENT(ButtonClip)

    template <class D>
    static void describe(D& d) {
        d.name("ButtonClip");
        d.method("OnPointerDown", &ButtonClip::OnPointerDown);
    }

    void onStart() override;
    void OnPointerDown();

private:
    bool isSwitch() const;
};

} // namespace game
