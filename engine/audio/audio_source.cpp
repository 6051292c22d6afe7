#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

#include <cmath>

namespace engine {

const AudioClip* AudioSource::resolve(const std::string& path) const {
    if (path.empty() || !owner() || !owner()->world()) return nullptr;
    return world().audio().clip(path);
}

namespace {

float unit(float v) { return std::isnan(v) ? 0.0f : v < 0 ? 0.0f : v > 1 ? 1.0f : v; }

} // namespace

void AudioSource::sendVolume() {
    if (voice_ >= 0) world().audio().backend().setVolume(voice_, heard());
}

void AudioSource::setVolume(float v) {
    volume_ = unit(v);
    sendVolume();
}

void AudioSource::setGain(float g) {
    gain_ = unit(g);
    sendVolume();
}

void AudioSource::setMute(bool m) {
    mute = m;
    sendVolume();
}

void AudioSource::play() {
    if (voice_ < 0) return; // not live yet
    if (const AudioClip* c = resolve(clip)) world().audio().backend().play(voice_, c, heard(), loop);
}

void AudioSource::stop() {
    if (voice_ >= 0) world().audio().backend().stop(voice_);
}

void AudioSource::playOneShot(const std::string& clipPath) {
    if (voice_ < 0) return;
    if (const AudioClip* c = resolve(clipPath.empty() ? clip : clipPath)) world().audio().backend().playOneShot(c, heard());
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && world().audio().backend().isPlaying(voice_); }

void AudioSource::attach() {
    setVolume(volume_); // a stored value outside 0..1 is brought back within it
    voice_ = world().audio().backend().createVoice();
    resolve(clip); // made now, while the scene loads, if the load has not made it; a clip with no definition is logged here
    if (playOnLoad) play();
}

void AudioSource::liveChanged(bool live) {
    if (!live) {
        stop();
    } else if (playOnLoad) {
        play(); // switched back on (the run's music after a continue): it plays again
    }
}

void AudioSource::detach() {
    if (voice_ >= 0) world().audio().backend().destroyVoice(voice_);
    voice_ = -1;
}

} // namespace engine
