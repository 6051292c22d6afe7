#include "engine/audio/mixer_audio_backend.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/services/log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// SDL_mixer's channels are process-wide, so two backends would play over each other's voices.
bool deviceOpen = false;

int mixerVolume(float v) {
    if (!(v > 0)) return 0; // also NaN
    return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

// Linear interpolation is plenty here: the device is asked for the clips' own
// rate, so this runs only when a device insists on another one.
std::vector<float> resampled(const AudioClip& clip, int frequency) {
    const std::vector<float>& in = clip.samples;
    const std::size_t n = in.size();
    const double step = static_cast<double>(clip.sampleRate) / frequency;
    const auto frames = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(n / step)));
    std::vector<float> out(frames);
    for (std::size_t j = 0; j < frames; ++j) {
        const double pos = j * step;
        const auto i = static_cast<std::size_t>(pos);
        const auto t = static_cast<float>(pos - static_cast<double>(i));
        const float a = in[i % n], b = in[(i + 1) % n];
        out[j] = a + (b - a) * t;
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> toDeviceSamples(const AudioClip& clip, int frequency, std::uint16_t format, int channels) {
    if (clip.samples.empty() || clip.sampleRate <= 0 || frequency <= 0 || channels <= 0) return {};
    // The clip itself when the rates match: the run's music would otherwise be copied once more for nothing.
    std::vector<float> other;
    if (clip.sampleRate != frequency) other = resampled(clip, frequency);
    const std::vector<float>& mono = clip.sampleRate != frequency ? other : clip.samples;
    const std::size_t bytes = mono.size() * sizeof(float);
    if (bytes > static_cast<std::size_t>(SDL_MAX_SINT32) / 16) return {}; // SDL_AudioCVT counts bytes in an int

    // Same rate on both sides, so SDL only converts the format and copies to each channel.
    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, frequency, format, static_cast<Uint8>(channels), frequency);
    if (needed < 0) return {};
    std::vector<std::uint8_t> out(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(out.data(), mono.data(), bytes);
    if (needed == 0) {
        out.resize(bytes);
        return out;
    }
    cvt.buf = out.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) < 0) return {};
    out.resize(static_cast<std::size_t>(cvt.len_cvt));
    return out;
}

void MixerAudioBackend::ChunkFree::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

MixerAudioBackend::MixerAudioBackend(Log& log) : log_(log) {
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    allocateChannels();
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    // Only the audio subsystem: the window may still be using SDL's video.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

void MixerAudioBackend::allocateChannels() {
    const int voices = static_cast<int>(alive_.size());
    Mix_AllocateChannels(voices + oneShotChannels_);
    Mix_ReserveChannels(voices);
}

bool MixerAudioBackend::known(int voice) const {
    const bool ok = voice >= 0 && voice < static_cast<int>(alive_.size()) && alive_[voice];
    assert(ok && "MixerAudioBackend: the voice id was never created or was already destroyed");
    return ok;
}

int MixerAudioBackend::createVoice() {
    const auto freed = std::find(alive_.begin(), alive_.end(), false);
    if (freed != alive_.end()) {
        *freed = true;
        return static_cast<int>(freed - alive_.begin());
    }
    const int voice = static_cast<int>(alive_.size());
    alive_.push_back(true);
    allocateChannels();
    // The channel belonged to the one-shot pool until now; a voice starts silent.
    Mix_HaltChannel(voice);
    return voice;
}

Mix_Chunk* MixerAudioBackend::chunkFor(const AudioClip* clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second.chunk.get();
    Converted c;
    c.data = toDeviceSamples(*clip, frequency_, format_, channels_);
    if (!c.data.empty()) c.chunk.reset(Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size())));
    if (!c.chunk && !clip->samples.empty())
        log_.warningf("{}: cannot be converted to the sound device's format; it plays silently", clip->name);
    return chunks_.emplace(clip, std::move(c)).first->second.chunk.get();
}

void MixerAudioBackend::play(int voice, const AudioClip* clip, float volume, bool loop) {
    assert(clip && "MixerAudioBackend::play needs a clip");
    if (!known(voice) || !clip) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) {
        Mix_HaltChannel(voice); // nothing to hear, but it still replaces what was playing
        return;
    }
    Mix_Volume(voice, mixerVolume(volume));
    Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
}

void MixerAudioBackend::stop(int voice) {
    if (known(voice)) Mix_HaltChannel(voice);
}

void MixerAudioBackend::setVolume(int voice, float volume) {
    if (known(voice)) Mix_Volume(voice, mixerVolume(volume));
}

int MixerAudioBackend::freeOneShotChannel() {
    const int first = static_cast<int>(alive_.size());
    // From the top down, so one-shots keep clear of the channel the next new voice takes.
    for (int ch = first + oneShotChannels_ - 1; ch >= first; --ch)
        if (!Mix_Playing(ch)) return ch;
    if (oneShotChannels_ >= kMaxOneShotChannels) return -1;
    oneShotChannels_ = std::min(oneShotChannels_ * 2, kMaxOneShotChannels);
    allocateChannels();
    return first + oneShotChannels_ - 1;
}

void MixerAudioBackend::playOneShot(const AudioClip* clip, float volume) {
    assert(clip && "MixerAudioBackend::playOneShot needs a clip");
    if (!clip) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    const int ch = freeOneShotChannel();
    if (ch < 0) return; // every channel is busy: this one is not heard
    Mix_Volume(ch, mixerVolume(volume));
    Mix_PlayChannel(ch, chunk, 0);
}

bool MixerAudioBackend::isPlaying(int voice) const { return known(voice) && Mix_Playing(voice) != 0; }

void MixerAudioBackend::destroyVoice(int voice) {
    if (!known(voice)) return;
    Mix_HaltChannel(voice);
    alive_[voice] = false;
}

std::unique_ptr<AudioBackend> openAudioDevice(Log& log) {
    assert(!deviceOpen && "openAudioDevice: a sound device is already open; keep one backend for the program");
    auto silent = [&log](const char* reason) -> std::unique_ptr<AudioBackend> {
        log.plain(fmt::format("No sound device ({}); the game runs silently.", reason));
        return std::make_unique<NullAudioBackend>();
    };
    if (deviceOpen) return silent("already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        auto backend = silent(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return backend;
    }
    deviceOpen = true;
    return std::unique_ptr<AudioBackend>(new MixerAudioBackend(log));
}

} // namespace engine
