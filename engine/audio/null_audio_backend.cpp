#include "engine/audio/null_audio_backend.hpp"

#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

bool NullAudioBackend::known(int voice) const {
    const bool ok = voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].alive;
    assert(ok && "NullAudioBackend: the voice id was never created or was already destroyed");
    return ok;
}

int NullAudioBackend::createVoice() {
    voices_.push_back(Voice{});
    voices_.back().alive = true;
    return static_cast<int>(voices_.size()) - 1;
}

void NullAudioBackend::play(int voice, const AudioClip* clip, float volume, bool loop) {
    assert(clip && "NullAudioBackend::play needs a clip");
    if (!known(voice) || !clip) return;
    Voice& v = voices_[voice];
    v.volume = clampVolume(volume);
    v.sound = Sound{clip->name, clip->length(), 0.0f, loop, true};
    // A clip of no length has already ended, unless it loops.
    if (!loop && v.sound.length <= 0) v.sound.playing = false;
    events_.push_back({AudioEvent::Kind::Play, clip->name, v.volume, loop, voice});
}

void NullAudioBackend::stop(int voice) {
    if (!known(voice)) return;
    Voice& v = voices_[voice];
    events_.push_back({AudioEvent::Kind::Stop, v.sound.playing ? v.sound.clip : std::string(), 0.0f, false, voice});
    v.sound.playing = false;
}

void NullAudioBackend::setVolume(int voice, float volume) {
    if (known(voice)) voices_[voice].volume = clampVolume(volume);
}

void NullAudioBackend::playOneShot(const AudioClip* clip, float volume) {
    assert(clip && "NullAudioBackend::playOneShot needs a clip");
    if (!clip) return;
    events_.push_back({AudioEvent::Kind::OneShot, clip->name, clampVolume(volume), false, -1});
    if (clip->length() > 0) oneShots_.push_back(Sound{clip->name, clip->length(), 0.0f, false, true});
}

bool NullAudioBackend::isPlaying(int voice) const {
    return known(voice) && voices_[voice].sound.playing;
}

void NullAudioBackend::destroyVoice(int voice) {
    if (!known(voice)) return;
    voices_[voice].alive = false;
    voices_[voice].sound.playing = false;
}

float NullAudioBackend::volume(int voice) const { return known(voice) ? voices_[voice].volume : 0.0f; }

std::string NullAudioBackend::playingClip(int voice) const {
    return known(voice) && voices_[voice].sound.playing ? voices_[voice].sound.clip : std::string();
}

void NullAudioBackend::advance(Sound& s, float dt) {
    if (!s.playing || s.loop) return;
    s.elapsed += dt;
    if (s.elapsed >= s.length) s.playing = false;
}

void NullAudioBackend::update(float realDt) {
    for (Voice& v : voices_)
        if (v.alive) advance(v.sound, realDt);
    for (Sound& s : oneShots_) advance(s, realDt);
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Sound& s) { return !s.playing; }),
                    oneShots_.end());
}

} // namespace engine
