/*
 * Keeps one sound setting in the store and lets the scene follow it. A press on the switch writes
 * the setting, and Audio reads it again at every physics step, so a change reaches its source
 * without a call between the two.
 */
#include "game/menus/sound_switch.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/toggle.hpp"
#include "game/core/settings_keys.hpp"

namespace game {

namespace {

constexpr const char* kSwitchName = "ToggleSound";

} // namespace

// Only the exact text "no" turns sound off; any other text counts as on.
bool soundOn(engine::World& world) { return world.store().getString(key::Soundd) != "no"; }

void Audio::onStart() {
    source_.reset(gameObject().getComponent<engine::AudioSource>());
    // The level that eachPhysicsStep puts back when sound is on again.
    if (const engine::AudioSource* s = source_.get()) startVolume = s->volume();
}

void Audio::eachPhysicsStep() {
    if (engine::AudioSource* s = source_.get()) s->setVolume(soundOn(world()) ? startVolume : 0.0f);
}

void AudioMeneger::PlayAudio(const engine::SoundClip& clip) {
    if (engine::AudioSource* s = gameObject().getComponent<engine::AudioSource>()) s->playOneShot(clip.path);
}

bool ButtonClip::isSwitch() const { return gameObject().name == kSwitchName; }

void ButtonClip::onStart() {
    if (!isSwitch()) return;
    if (engine::Toggle* t = gameObject().getComponent<engine::Toggle>()) t->setIsOn(soundOn(world()));
}

void ButtonClip::OnPointerDown() {
    if (!isSwitch()) return;
    // Read once before the write, so the toggle and the store both get the opposite of the old
    // value.
    const bool on = soundOn(world());
    if (engine::Toggle* t = gameObject().getComponent<engine::Toggle>()) t->setIsOn(!on);
    world().store().setString(key::Soundd, on ? "no" : "yes");
    world().store().flush(); // the choice survives a crash
}

} // namespace game
