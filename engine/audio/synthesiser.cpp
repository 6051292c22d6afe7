#include "engine/audio/synthesiser.hpp"

#include "engine/data/object_loader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Rendering runs at every scene load, so it is built for speed: voices are
// rendered a block at a time straight into the clip's float samples, the
// phase of a steady pitch is worked out from the sample number rather than
// summed sample by sample, and sine is a short polynomial, not std::sin.

namespace engine {

namespace {

constexpr int kBlock = 64;         // samples rendered at a time per voice
constexpr double kCutFade = 0.005; // fade applied where "length" cuts a sound off

// Small, fast and the same everywhere: noise does not depend on the library.
struct XorShift32 {
    uint32_t state;
    float next() { // in [-1, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<double>(state >> 8) * (2.0 / 16777216.0) - 1.0);
    }
};

// sin(2 pi p) for p in [0, 1): folded to a quarter turn, then a Taylor series
// to the 11th power (error under 1e-7 there). No branches, so a block of
// them runs several at a time.
inline float sineOfTurn(float p) {
    float x = p - 0.5f;         // sin(2 pi p) = -sin(2 pi x)
    x = std::min(x, 0.5f - x);  // past a quarter turn: mirrored, same sine
    x = std::max(x, -0.5f - x);
    const float t = 6.28318531f * x, t2 = t * t;
    const float s =
        t * (1.0f + t2 * (-1.0f / 6 + t2 * (1.0f / 120 + t2 * (-1.0f / 5040 + t2 * (1.0f / 362880 + t2 * (-1.0f / 39916800))))));
    return -s;
}

// Softens the jump of a square or saw at phase 0 over one sample either side.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The part of a non-negative number of turns past the last whole one. A cast
// rather than floor: floor is a library call on the oldest x86-64.
inline double frac(double x) { return x - static_cast<double>(static_cast<int64_t>(x)); }

// The same in float, for numbers below 2^31; branch-free, so a block of them
// runs several at a time.
inline float fraction(float p) { return p - static_cast<float>(static_cast<int32_t>(p)); }

// One voice's waveform, a block at a time, before its envelope.
class Oscillator {
public:
    Oscillator(const SoundVoice& v, int sampleRate) : voice_(v), dt_(1.0 / sampleRate), rng_{v.seed} {
        held_ = static_cast<int64_t>(std::llround(v.duration * sampleRate));
        freq_ = v.frequency;
        if (v.slideTo != v.frequency) {
            steadyFrom_ = std::max<int64_t>(held_, 1);
            if (held_ > 0) {
                if (v.tone.glide == Glide::Exponential) ratio_ = std::pow(v.slideTo / v.frequency, 1.0 / held_);
                else step_ = (v.slideTo - v.frequency) / held_;
            }
        }
        noiseFrom_ = rng_.next();
        noiseTo_ = rng_.next();
    }

    // The next kBlock samples into `out`.
    void fill(float* __restrict out) {
        const Wave w = voice_.tone.wave;
        if (n_ >= steadyFrom_ && (w == Wave::Sine || w == Wave::Triangle)) { // most of the music
            steadyTone(out);
            return;
        }
        float phase[kBlock];
        double inc[kBlock];
        phases(phase, inc);
        const Tone& t = voice_.tone;
        switch (t.wave) {
        case Wave::Sine:
            for (int k = 0; k < kBlock; ++k) out[k] = sineOfTurn(phase[k]);
            break;
        case Wave::Triangle: // starts at 0, rising
            for (int k = 0; k < kBlock; ++k) out[k] = 1.0f - 4.0f * std::fabs(fraction(phase[k] + 0.25f) - 0.5f);
            break;
        // The edges of saw and square are smoothed over a sample, which at low
        // pitches magnifies the error of a float phase; they work in double.
        case Wave::Saw:
            for (int k = 0; k < kBlock; ++k) {
                const double p = frac(cycles_[k] + 0.5); // starts at 0
                out[k] = static_cast<float>(2.0 * p - 1.0 - polyBlep(p, inc[k]));
            }
            break;
        case Wave::Square: {
            const double d = t.duty;
            for (int k = 0; k < kBlock; ++k) {
                const double p = frac(cycles_[k]);
                out[k] = static_cast<float>((p < d ? 1.0 : -1.0) + polyBlep(p, inc[k]) - polyBlep(frac(p + 1.0 - d), inc[k]) -
                                            (2.0 * d - 1.0)); // no DC offset for narrow pulses
            }
            break;
        }
        case Wave::Noise: // smoothed: a new random value each cycle, joined by straight lines
            if (cycles_[kBlock - 1] < static_cast<double>(cycle_ + 1)) { // no new value in this block
                const float from = noiseFrom_, span = noiseTo_ - noiseFrom_;
                const auto whole = static_cast<double>(cycle_);
                for (int k = 0; k < kBlock; ++k) out[k] = from + span * static_cast<float>(cycles_[k] - whole);
                break;
            }
            for (int k = 0; k < kBlock; ++k) {
                const double whole = cycles_[k] - frac(cycles_[k]);
                for (; cycle_ < whole; ++cycle_) noiseFrom_ = noiseTo_, noiseTo_ = rng_.next();
                out[k] = noiseFrom_ + (noiseTo_ - noiseFrom_) * static_cast<float>(cycles_[k] - whole);
            }
            break;
        }
    }

private:
    // Phase (turns into the cycle) and phase step of the next kBlock samples. A
    // gliding pitch is summed sample by sample; a steady one is worked out
    // from the sample number, so each sample is done on its own. Saw, square
    // and noise also get the whole count of turns in double.
    void phases(float* phase, double* inc) {
        const bool exact = voice_.tone.wave == Wave::Saw || voice_.tone.wave == Wave::Square ||
                           voice_.tone.wave == Wave::Noise;
        if (n_ >= steadyFrom_) {
            steadyBlock(phase, inc, exact);
            return;
        }
        const double steady = voice_.slideTo * dt_;
        for (int k = 0; k < kBlock; ++k, ++n_) {
            double cycles, step;
            if (n_ < steadyFrom_) {
                cycles = gliding_;
                step = freq_ * dt_;
                gliding_ += step;
                freq_ = n_ + 1 < held_ ? freq_ * ratio_ + step_ : voice_.slideTo;
                if (n_ + 1 == steadyFrom_) steadyStart_ = gliding_;
            } else { // the glide ended inside this block
                step = steady;
                cycles = steadyStart_ + static_cast<double>(n_ - steadyFrom_) * steady;
            }
            cycles_[k] = cycles;
            phase[k] = static_cast<float>(frac(cycles));
            inc[k] = step;
        }
    }

    // The next kBlock samples at the steady pitch.
    void steadyBlock(float* phase, double* inc, bool exact) {
        const double step = voice_.slideTo * dt_;
        const double cycles = steadyStart_ + static_cast<double>(n_ - steadyFrom_) * step;
        n_ += kBlock;
        if (exact) {
            for (int k = 0; k < kBlock; ++k) cycles_[k] = cycles + step * k;
            std::fill(inc, inc + kBlock, step);
            return;
        }
        // Within a block the phase stays small, so float keeps it to a millionth of a turn.
        const auto base = static_cast<float>(frac(cycles));
        const auto stepf = static_cast<float>(step);
        for (int k = 0; k < kBlock; ++k) phase[k] = fraction(base + stepf * static_cast<float>(k));
    }

    // A steady sine or triangle, worked out straight from the sample number.
    void steadyTone(float* __restrict out) {
        const double step = voice_.slideTo * dt_;
        const double cycles = steadyStart_ + static_cast<double>(n_ - steadyFrom_) * step;
        n_ += kBlock;
        const auto base = static_cast<float>(frac(cycles)), stepf = static_cast<float>(step);
        if (voice_.tone.wave == Wave::Sine) {
            for (int k = 0; k < kBlock; ++k) out[k] = sineOfTurn(fraction(base + stepf * static_cast<float>(k)));
        } else {
            const float from = base + 0.25f; // starts at 0, rising
            for (int k = 0; k < kBlock; ++k)
                out[k] = 1.0f - 4.0f * std::fabs(fraction(from + stepf * static_cast<float>(k)) - 0.5f);
        }
    }

    const SoundVoice& voice_;
    const double dt_;
    int64_t held_ = 0;
    int64_t steadyFrom_ = 0; // from this sample on the pitch is slideTo
    double freq_ = 0, ratio_ = 1, step_ = 0;
    int64_t n_ = 0;          // the next sample
    double gliding_ = 0;     // turns before sample n_, while gliding
    double steadyStart_ = 0; // turns before sample steadyFrom_
    double cycles_[kBlock];  // turns so far at each sample of the block (saw, square, noise)
    XorShift32 rng_;
    int64_t cycle_ = 0;
    float noiseFrom_ = 0, noiseTo_ = 0;
};

// A voice's loudness: straight-line ADSR segments from 0. The held part ends at
// `duration` and the release starts from wherever the envelope is, so a short
// note never jumps.
class Envelope {
public:
    Envelope(const Tone& t, double duration, int sampleRate) : dt_(1.0 / sampleRate) {
        const double attack = std::max(t.attack, kMinFade);
        const double decay = std::max(t.decay, kMinFade);
        const double release = std::max(t.release, kMinFade);
        const auto held = [&](double x) {
            if (x < attack) return x / attack;
            x -= attack;
            if (x < decay) return 1.0 - (1.0 - t.sustain) * x / decay;
            return t.sustain;
        };
        // Where each segment starts, by the same comparisons the levels are defined by.
        const int64_t offAt = firstSample([&](double x) { return x >= duration; });
        const int64_t decayAt = std::min(offAt, firstSample([&](double x) { return x >= attack; }));
        const int64_t sustainAt = std::min(offAt, firstSample([&](double x) { return x - attack >= decay; }));
        const int64_t silentAt = firstSample([&](double x) { return x - duration >= release; });
        const double offLevel = held(duration);
        add(0, 0.0, 1.0 / attack);
        add(decayAt, 1.0 + (1.0 - t.sustain) * attack / decay, -(1.0 - t.sustain) / decay);
        add(sustainAt, t.sustain, 0.0);
        add(offAt, offLevel * (1.0 + duration / release), -offLevel / release);
        add(silentAt, 0.0, 0.0);
        // With no sustain, a note held past its decay is silent from there on.
        silentFrom_ = t.sustain == 0 && offLevel == 0 ? sustainAt : silentAt;
    }

    // No sound from this sample on.
    int64_t silentFrom() const { return silentFrom_; }

    struct Line {
        float base, step; // the level at the first sample, and its change per sample
    };

    // True, with the line, when samples n0 to n0 + kBlock lie on one straight segment: the usual case.
    bool straight(int64_t n0, Line& out) const {
        int s = 0;
        while (s + 1 < segments_ && segment_[s + 1].begin <= n0) ++s;
        if (s + 1 < segments_ && segment_[s + 1].begin < n0 + kBlock) return false;
        out = line(segment_[s], n0);
        return true;
    }

    // Scales the block out[0, kBlock) by the levels of samples n0, n0 + 1, ...
    void apply(float* out, int64_t n0) const {
        int s = 0;
        while (s + 1 < segments_ && segment_[s + 1].begin <= n0) ++s;
        if (s + 1 == segments_ || segment_[s + 1].begin >= n0 + kBlock) { // one straight line: the usual case
            const Line l = line(segment_[s], n0);
            for (int k = 0; k < kBlock; ++k) out[k] *= l.base + l.step * static_cast<float>(k);
            return;
        }
        for (; s < segments_; ++s) {
            const int64_t end = s + 1 < segments_ ? segment_[s + 1].begin : INT64_MAX;
            const int64_t from = std::max(n0, segment_[s].begin), to = std::min(n0 + kBlock, end);
            if (from >= to) continue;
            const Line l = line(segment_[s], from);
            float* o = out + (from - n0);
            for (int64_t k = 0; k < to - from; ++k) o[k] *= l.base + l.step * static_cast<float>(k);
        }
    }

private:
    struct Segment {
        int64_t begin; // first sample
        double level, slope; // level = level + slope * seconds
    };
    Line line(const Segment& g, int64_t from) const {
        return {static_cast<float>(g.level + g.slope * static_cast<double>(from) * dt_), static_cast<float>(g.slope * dt_)};
    }

    // The first sample whose time meets `reached` (it stays met after).
    template <class F>
    int64_t firstSample(F reached) const {
        int64_t lo = 0, hi = 1;
        while (!reached(static_cast<double>(hi) * dt_)) lo = hi, hi *= 2;
        if (reached(0.0)) return 0;
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            (reached(static_cast<double>(mid) * dt_) ? hi : lo) = mid;
        }
        return hi;
    }

    void add(int64_t begin, double level, double slope) {
        // A later segment that starts no later replaces an empty one.
        while (segments_ > 0 && segment_[segments_ - 1].begin >= begin) --segments_;
        segment_[segments_++] = Segment{begin, level, slope};
    }

    double dt_;
    Segment segment_[5];
    int segments_ = 0;
    int64_t silentFrom_ = 0;
};

// Adds a whole block, scaled by a level that changes in a straight line.
void addShaped(float* __restrict out, const float* __restrict in, float level, float step) {
    for (int k = 0; k < kBlock; ++k) out[k] += in[k] * (level + step * static_cast<float>(k));
}

void addScaled(float* __restrict out, const float* __restrict in, int count, float gain) {
    if (count == kBlock) { // a whole block: a loop of known length goes several samples at a time
        for (int k = 0; k < kBlock; ++k) out[k] += in[k] * gain;
        return;
    }
    for (int k = 0; k < count; ++k) out[k] += in[k] * gain;
}

// Adds one voice into `mix`; with `wrap`, samples past the end land at the start.
void mixVoice(const SoundVoice& v, int sampleRate, bool wrap, std::vector<float>& mix) {
    const auto size = static_cast<int64_t>(mix.size());
    if (size == 0) return;
    const int64_t first = std::llround(v.start * sampleRate);
    const Envelope envelope(v.tone, v.duration, sampleRate);
    int64_t count = static_cast<int64_t>(std::ceil((v.end() - v.start) * sampleRate));
    count = std::min(count, envelope.silentFrom());
    if (!wrap) count = std::min(count, size - first);
    Oscillator osc(v, sampleRate);
    const auto gain = static_cast<float>(v.tone.volume);
    float block[kBlock];
    for (int64_t n = 0; n < count; n += kBlock) {
        osc.fill(block);
        const int len = static_cast<int>(std::min<int64_t>(kBlock, count - n));
        const int64_t start = (first + n) % size;
        Envelope::Line line;
        if (len == kBlock && start + kBlock <= size && envelope.straight(n, line)) { // one pass: shape and add
            addShaped(mix.data() + start, block, line.base * gain, line.step * gain);
            continue;
        }
        envelope.apply(block, n);
        for (int k = 0; k < len;) { // split where the block wraps round the end
            const int64_t at = (first + n + k) % size;
            const int run = static_cast<int>(std::min<int64_t>(len - k, size - at));
            addScaled(mix.data() + at, block + k, run, gain);
            k += run;
        }
    }
}

// Where the clip's length cut sounds off, fade out rather than stop dead.
void fadeCutEnd(const SoundDefinition& d, int sampleRate, std::vector<float>& mix) {
    if (d.loop || d.ringsUntil <= d.length + 0.5 / sampleRate) return;
    const std::size_t fade = std::min(mix.size(), static_cast<std::size_t>(kCutFade * sampleRate));
    for (std::size_t i = 0; i < fade; ++i)
        mix[mix.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(fade));
}

// Applies the master volume; a mix that would pass 1 is scaled down rather than clipped.
void normalise(double master, std::vector<float>& mix) {
    const std::size_t n = mix.size(), whole = n - n % kBlock;
    float lanes[kBlock] = {}; // loudest at each place in a block: loops of known length go several at a time
    for (std::size_t i = 0; i < whole; i += kBlock)
        for (int k = 0; k < kBlock; ++k) lanes[k] = std::max(lanes[k], std::fabs(mix[i + k]));
    float peak = 0;
    for (float l : lanes) peak = std::max(peak, l);
    for (std::size_t i = whole; i < n; ++i) peak = std::max(peak, std::fabs(mix[i]));

    const double loudest = peak * master;
    const auto scale = static_cast<float>(loudest > 1.0 ? master / loudest : master);
    const auto level = [scale](float s) { return std::min(1.0f, std::max(-1.0f, s * scale)); };
    for (std::size_t i = 0; i < whole; i += kBlock)
        for (int k = 0; k < kBlock; ++k) mix[i + k] = level(mix[i + k]);
    for (std::size_t i = whole; i < n; ++i) mix[i] = level(mix[i]);
}

} // namespace

AudioClip synthesise(const SoundDefinition& def, const std::string& name) {
    AudioClip clip;
    clip.name = name;
    const int rate = clip.sampleRate;
    clip.samples.assign(static_cast<std::size_t>(std::max<int64_t>(1, std::llround(def.length * rate))), 0.0f);
    for (const SoundVoice& v : def.voices) mixVoice(v, rate, def.loop, clip.samples);
    fadeCutEnd(def, rate, clip.samples);
    normalise(def.volume, clip.samples);
    return clip;
}

AudioClip synthesise(const nlohmann::json& def, const std::string& fileName) {
    return synthesise(readSoundDefinition(def, fileName), fileName);
}

AudioClip loadClipFile(const std::filesystem::path& path, const std::string& displayName) {
    return synthesise(readJsonFile(path, displayName), displayName);
}

} // namespace engine
