// The fast synthesiser against a plain one: every sample worked out on its own
// in double precision with std::sin, as the game first rendered its sounds.
// Every real definition, the fixtures, and the corners of each wave must come
// out the same within a tiny tolerance, so sounds keep their character.
#include "app/game_world.hpp"
#include "engine/audio/sound_definition.hpp"
#include "engine/audio/synthesiser.hpp"
#include "engine/data/object_loader.hpp"
#include "../../support/case_name.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using engine::AudioClip;
using engine::SoundDefinition;
using engine::SoundVoice;
using engine::Wave;

namespace {

// --- the plain renderer ------------------------------------------------------

double frac(double x) { return x - std::floor(x); }

// Polynomial correction that rounds off a jump at phase 0, where t is the phase and dt the phase
// step per sample. It acts only within one sample either side of the jump and is 0 elsewhere. With
// dt 0.1, t 0.05 gives -0.25 and t 0.95 gives +0.25, so the two sides mirror each other.
double blep(double t, double dt) {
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

// Loudness at a time counted from the voice's own start. Each fade is at least kMinFade, which
// prevents clicks and also keeps the divisions away from zero.
double level(const engine::Tone& t, double duration, double time) {
    const double attack = std::max(t.attack, engine::kMinFade), decay = std::max(t.decay, engine::kMinFade),
                 release = std::max(t.release, engine::kMinFade);
    // The level while the note is held: a straight rise to 1, a straight fall to sustain, then
    // flat.
    const auto held = [&](double x) {
        if (x < attack) return x / attack;
        x -= attack;
        if (x < decay) return 1.0 - (1.0 - t.sustain) * x / decay;
        return t.sustain;
    };
    if (time < duration) return held(time);
    const double x = time - duration;
    // The release begins at the level reached at note-off, not at sustain. With an attack of 0.2 s
    // and a duration of 0.05 s it falls from 0.25, so a short note does not jump up.
    return x >= release ? 0.0 : held(duration) * (1.0 - x / release);
}

// One xorshift step, advancing the caller's state. The top 24 bits are scaled to -1 up to just
// under 1. A state of 0 would stay 0, and the order of calls decides the sequence, so both
// renderers must draw at the same moments.
double noiseValue(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state >> 8) * (2.0 / 16777216.0) - 1.0;
}

void plainVoice(const SoundVoice& v, int rate, bool wrap, std::vector<double>& mix) {
    const auto size = static_cast<int64_t>(mix.size());
    const double dt = 1.0 / rate;
    const int64_t first = std::llround(v.start * rate);
    // Covers the release as well as the held part, since it runs to the voice's end; held below
    // stops at note-off.
    const auto count = static_cast<int64_t>(std::ceil((v.end() - v.start) * rate));
    const auto held = static_cast<int64_t>(std::llround(v.duration * rate));
    double freq = v.frequency, ratio = 1, step = 0;
    // A held part that rounds to no samples would divide by zero, so it gets no glide and goes to
    // the target after its first sample.
    if (v.slideTo != v.frequency && held > 0) {
        // A constant factor per sample that, applied held times, leads from the start pitch to the
        // target; the linear glide adds a constant step instead.
        if (v.tone.glide == engine::Glide::Exponential) ratio = std::pow(v.slideTo / v.frequency, 1.0 / held);
        else step = (v.slideTo - v.frequency) / held;
    }
    uint32_t rng = v.seed;
    // Noise begins with two draws, the ends of its first straight segment.
    double from = noiseValue(rng), to = noiseValue(rng), phase = 0;
    for (int64_t n = 0; n < count; ++n) {
        int64_t at = first + n;
        if (at >= size) {
            // A one-shot loses whatever runs past the end, while a loop folds it back to the
            // start. The modulo allows for several turns: a 0.2 s loop whose voice ends at 0.55 s
            // wraps twice.
            if (!wrap) break;
            at %= size;
        }
        const double inc = freq * dt, d = v.tone.duty;
        double s = 0;
        switch (v.tone.wave) {
        case Wave::Sine: s = std::sin(2 * M_PI * phase); break;
        case Wave::Triangle: s = 1 - 4 * std::fabs(frac(phase + 0.25) - 0.5); break;
        // Shifted by half a cycle so that the saw starts at 0 and makes its jump in mid-cycle; the
        // correction uses the same shift to stay on the jump.
        case Wave::Saw: s = 2 * frac(phase + 0.5) - 1 - blep(frac(phase + 0.5), inc); break;
        // One correction for the rise at phase 0 and one for the fall at phase d. Subtracting 2d -
        // 1 removes the wave's average, which is -0.74 at a duty of 0.13.
        case Wave::Square: s = (phase < d ? 1 : -1) + blep(phase, inc) - blep(frac(phase + 1 - d), inc) - (2 * d - 1); break;
        case Wave::Noise: s = from + (to - from) * phase; break;
        }
        mix[static_cast<std::size_t>(at)] += s * v.tone.volume * level(v.tone, v.duration, n * dt);
        phase += inc;
        while (phase >= 1) {
            phase -= 1;
            // Noise draws one new value per cycle, so its frequency sets how fast the values
            // change.
            if (v.tone.wave == Wave::Noise) from = to, to = noiseValue(rng);
        }
        // From the end of the held part on, the pitch is set to the target itself, which drops the
        // rounding gathered on the way and keeps the release steady. Without a slide the target
        // equals the start pitch.
        freq = n + 1 < held ? freq * ratio + step : v.slideTo;
    }
}

std::vector<double> plainRender(const SoundDefinition& d) {
    const int rate = AudioClip::kDefaultSampleRate;
    // At least one sample, so the result is never empty.
    std::vector<double> mix(static_cast<std::size_t>(std::max<int64_t>(1, std::llround(d.length * rate))), 0.0);
    for (const SoundVoice& v : d.voices) plainVoice(v, rate, d.loop, mix);
    // Fades only when a voice is really cut off; half a sample of slack ignores mere rounding. A
    // loop needs no fade, because its tails were wrapped round.
    if (!d.loop && d.ringsUntil > d.length + 0.5 / rate) {
        const std::size_t fade = std::min(mix.size(), static_cast<std::size_t>(0.005 * rate));
        // Runs backwards from the end, so the last sample is multiplied by 0 and the gain grows
        // over the 220 before it.
        for (std::size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
    double peak = 0;
    // The volume is applied inside the expression, so the peak is measured on the scaled mix and
    // only a result still above 1 is turned down.
    for (double& s : mix) peak = std::max(peak, std::fabs(s *= d.volume));
    for (double& s : mix) s = std::clamp(s * (peak > 1 ? 1 / peak : 1.0), -1.0, 1.0);
    return mix;
}

// --- comparing ---------------------------------------------------------------

// Far below hearing (-100 dB), and twenty times what rounding in float adds.
constexpr double kTolerance = 1e-5;

void expectSameAsPlain(const nlohmann::json& json, const std::string& name) {
    // Both renderers work from this one parsed definition, so a difference points at the rendering
    // and not at the reading.
    const SoundDefinition def = engine::readSoundDefinition(json, name);
    const AudioClip fast = engine::synthesise(def, name);
    const std::vector<double> plain = plainRender(def);
    ASSERT_EQ(fast.samples.size(), plain.size()) << name;
    double worst = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const double diff = std::fabs(fast.samples[i] - plain[i]);
        if (diff > worst) worst = diff, at = i;
    }
    EXPECT_LE(worst, kTolerance) << name << ": sample " << at << " of " << plain.size() << " is " << fast.samples[at]
                                 << ", plainly " << plain[at];
}

std::vector<std::filesystem::path> definitionsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    // Directory order is unspecified; sorting keeps the runs and their reports in the same order.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(SynthesisReference, EveryGameSoundAndFixtureMatches) {
    std::vector<std::filesystem::path> files = definitionsIn(hadal::defaultAssetsDir() / "sounds");
    // Without a minimum, a wrong or empty folder would pass with nothing compared.
    ASSERT_GE(files.size(), 14u) << "the game's cues and music";
    for (const auto& f : definitionsIn(std::string(HADAL_TEST_FIXTURES) + "/sounds")) files.push_back(f);
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        expectSameAsPlain(engine::readJsonFile(f, f.filename().string()), f.filename().string());
    }
}

struct Corner {
    const char* name;
    const char* json;
};
// gtest picks this up when it prints a parameter, so a failure shows the name and not the raw
// struct.
void PrintTo(const Corner& c, std::ostream* os) { *os << c.name; }

// Where a fast path could part from the plain one: glides into a steady pitch,
// noise across many cycles, wrap-round of long tails, cut-off ends, notes
// shorter than their attack, silence after a decay to nothing.
const Corner kCorners[] = {
    {"every wave steady", R"({ "voices": [ { "wave": "sine", "duration": 0.3, "frequency": 441.7 },
        { "wave": "triangle", "duration": 0.3, "frequency": 97, "start": 0.01 },
        { "wave": "saw", "duration": 0.3, "frequency": 5000 }, { "wave": "noise", "duration": 0.3, "frequency": 9000 },
        { "wave": "square", "duration": 0.3, "frequency": 19999, "duty": 0.13 } ] })"},
    {"exponential glides", R"({ "voices": [ { "wave": "saw", "duration": 0.4, "frequency": 2000, "slideTo": 60 },
        { "wave": "noise", "duration": 0.4, "frequency": 100, "slideTo": 12000, "release": 0.2 } ] })"},
    {"linear glide", R"({ "voices": [ { "wave": "square", "duration": 0.25, "frequency": 200, "slideTo": 900,
        "glide": "linear", "duty": 0.7, "release": 0.3 } ] })"},
    {"glide of one sample", R"({ "voices": [ { "duration": 0.00001, "frequency": 300, "slideTo": 900 } ] })"},
    {"instrument slide", R"({ "instruments": { "drop": { "wave": "triangle", "slide": -24, "glide": "linear" } },
        "sequence": { "bpm": 240, "beats": 4, "loops": 3, "notes": [ { "at": 0.5, "length": 1, "note": "C6",
        "instrument": "drop" } ] } })"},
    {"long loop tail wraps twice", R"({ "loop": true, "length": 0.2, "voices": [ { "wave": "triangle",
        "start": 0.15, "duration": 0.1, "release": 0.3, "frequency": 123.4 } ] })"},
    {"cut off by length", R"({ "length": 0.1, "volume": 0.3, "voices": [ { "wave": "noise", "duration": 1,
        "frequency": 3000 }, { "start": 0.5, "duration": 1, "frequency": 440 } ] })"},
    {"short note, long attack", R"({ "voices": [ { "duration": 0.03, "frequency": 220, "attack": 0.5,
        "decay": 0.2, "sustain": 0.4, "release": 0.1 } ] })"},
    {"decays to nothing before note-off", R"({ "voices": [ { "wave": "triangle", "duration": 0.5, "frequency": 330,
        "attack": 0.01, "decay": 0.1, "sustain": 0, "release": 0.2 } ] })"},
    {"loud mix scaled down", R"({ "volume": 0.9, "voices": [ { "duration": 0.2, "frequency": 100 },
        { "duration": 0.2, "frequency": 100 }, { "wave": "square", "duration": 0.2, "frequency": 150 } ] })"},
};

class SynthesisCorners : public ::testing::TestWithParam<Corner> {};

TEST_P(SynthesisCorners, MatchThePlainRenderer) {
    expectSameAsPlain(nlohmann::json::parse(GetParam().json), "sounds/corner.json");
}

INSTANTIATE_TEST_SUITE_P(Synthesiser, SynthesisCorners, ::testing::ValuesIn(kCorners), testing_support::ByName());
