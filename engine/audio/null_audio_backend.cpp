/*
 * Simulates playback with timers alone: starting a sound notes its clip's name and length, and
 * update moves the elapsed time on until the length is reached. Voices and one-shots share that
 * timing, but one-shots have no id and are dropped once they end. Plays, stops and one-shots also
 * pass through one recording step, which keeps the counts and the recent events. Without updates,
 * a sound that has started never ends by itself.
 */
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

// Stops are kept as events but not counted as starts. Trimming comes before the append: with 2048
// events held, the oldest 1024 go and the new one makes 1025.
void NullAudioBackend::record(AudioEvent e) {
    if (e.kind != AudioEvent::Kind::Stop) {
        ++totalStarted_;
        auto it = std::find_if(started_.begin(), started_.end(), [&](const PlayCount& c) { return c.clip == e.clip; });
        if (it == started_.end()) started_.push_back({e.clip, 1});
        else ++it->times;
    }
    // Dropping the older half at once keeps the cost of trimming small per event.
    if (events_.size() >= 2 * kKeptEvents) events_.erase(events_.begin(), events_.begin() + kKeptEvents);
    events_.push_back(std::move(e));
}

void NullAudioBackend::clear() {
    events_.clear();
    started_.clear();
    totalStarted_ = 0;
}

int NullAudioBackend::createVoice() {
    // Always appends, so the new id is the old size: the first voice is 0, the next 1, even if
    // voice 0 has been destroyed.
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
    record({AudioEvent::Kind::Play, clip->name, v.volume, loop, voice});
}

void NullAudioBackend::stop(int voice) {
    if (!known(voice)) return;
    Voice& v = voices_[voice];
    // Recorded before playing is cleared, because the event names the clip only while the voice
    // still counts as playing.
    record({AudioEvent::Kind::Stop, v.sound.playing ? v.sound.clip : std::string(), 0.0f, false, voice});
    v.sound.playing = false;
}

void NullAudioBackend::setVolume(int voice, float volume) {
    if (known(voice)) voices_[voice].volume = clampVolume(volume);
}

void NullAudioBackend::playOneShot(const AudioClip* clip, float volume) {
    assert(clip && "NullAudioBackend::playOneShot needs a clip");
    if (!clip) return;
    record({AudioEvent::Kind::OneShot, clip->name, clampVolume(volume), false, -1});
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
    // A loop's elapsed time stands still, so only stop, destroyVoice or another play ends it.
    if (!s.playing || s.loop) return;
    s.elapsed += dt;
    if (s.elapsed >= s.length) s.playing = false;
}

void NullAudioBackend::update(float realDt) {
    for (Voice& v : voices_)
        if (v.alive) advance(v.sound, realDt);
    for (Sound& s : oneShots_) advance(s, realDt);
    // Finished one-shots are removed in the same update that ends them, which lets oneShotsPlaying
    // simply return the list's size.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Sound& s) { return !s.playing; }),
                    oneShots_.end());
}

} // namespace engine
