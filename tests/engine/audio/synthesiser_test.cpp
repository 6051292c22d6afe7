// The synthesiser: pitch, envelopes, slides, layering, loops, sequences, and
// strict definitions whose errors name the file and the field.
#include "engine/audio/synthesiser.hpp"
#include "app/game_world.hpp"
#include "engine/data/object_loader.hpp"
#include "../../support/temp_dir.hpp"

#include <fmt/format.h>
#include "../../support/case_name.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::AssetError;
using engine::AudioClip;

namespace {

// Renders small JSON definitions and measures the resulting samples: zero crossings for pitch, the
// peak inside a time window for loudness, and single samples for clicks and seams. Most tests go
// through render, which parses text and synthesises it under this one file name; the file tests
// use loadClipFile instead. The later parts feed in faulty and oversized definitions and read the
// AssetError for its file, its JSON path and its message. The last test measures the game's own
// music against the limits.
const std::string kFile = "sounds/hit.json";

AudioClip render(const std::string& json) { return engine::synthesise(nlohmann::json::parse(json), kFile); }

// Truncates to a whole sample and does not check the clip's length; the loops below limit their
// upper end themselves.
std::size_t sampleAt(const AudioClip& c, double seconds) { return static_cast<std::size_t>(seconds * c.sampleRate); }

// Times of upward zero crossings in [t0, t1), interpolated between samples.
std::vector<double> upCrossings(const AudioClip& c, double t0, double t1) {
    std::vector<double> times;
    // Starts at 1 or later because each step looks back one sample.
    for (std::size_t i = std::max<std::size_t>(1, sampleAt(c, t0)); i < std::min(c.samples.size(), sampleAt(c, t1)); ++i) {
        const float a = c.samples[i - 1], b = c.samples[i];
        // Places the crossing on the straight line between the two samples: from -0.25 to 0.75 it
        // falls a quarter of the way along. Accepting b equal to 0 but not a equal to 0 counts a
        // sample lying exactly on zero once.
        if (a < 0 && b >= 0) times.push_back((i - 1 + a / (a - b)) / c.sampleRate);
    }
    return times;
}

// Average frequency over whole cycles inside the window.
double frequencyBetween(const AudioClip& c, double t0, double t1) {
    const auto t = upCrossings(c, t0, t1);
    // With fewer than two crossings there is no whole cycle to time; 0 then fails the pitch check
    // instead of dividing by zero.
    if (t.size() < 2) return 0;
    // Crossings bound the cycles, so five of them span four.
    return (t.size() - 1) / (t.back() - t.front());
}

float peak(const AudioClip& c, double t0, double t1) {
    float p = 0;
    // The end is limited to the clip, so a window may reach past it; a window with no samples has
    // a peak of 0.
    for (std::size_t i = sampleAt(c, t0); i < std::min(c.samples.size(), sampleAt(c, t1)); ++i)
        p = std::max(p, std::fabs(c.samples[i]));
    return p;
}

std::string fixture(const char* name) { return std::string(HADAL_TEST_FIXTURES) + "/sounds/" + name; }

} // namespace

// --- pitch -----------------------------------------------------------------

class WavePitch : public ::testing::TestWithParam<const char*> {};

TEST_P(WavePitch, CrossesZeroUpwardOncePerCycle) {
    const AudioClip clip = render(R"({ "voices": [ { "wave": ")" + std::string(GetParam()) +
                                  R"(", "duration": 1, "frequency": 440, "volume": 0.5 } ] })");
    EXPECT_EQ(clip.sampleRate, 44100);
    // The wave leaves from 0 and not from below, so the first cycle's crossing can go uncounted.
    // The tolerance of one allows for that.
    EXPECT_NEAR(upCrossings(clip, 0, 1).size(), 440, 1);
    EXPECT_NEAR(frequencyBetween(clip, 0.1, 0.9), 440, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Synthesiser, WavePitch, ::testing::Values("sine", "square", "triangle", "saw"));

// --- envelopes: nothing clicks ---------------------------------------------

struct Onset {
    const char* wave;
    // Seconds; 0 asks for no attack and so tests the shortest ramp.
    double attack;
    double start;
};
void PrintTo(const Onset& c, std::ostream* os) { *os << c.wave << ", attack " << c.attack << " s, start " << c.start; }

class Envelope : public ::testing::TestWithParam<Onset> {};

TEST_P(Envelope, RisesFromSilenceAndEndsSilent) {
    const Onset o = GetParam();
    // Doubled braces are literal ones to fmt; only the bare pairs take the arguments.
    const AudioClip clip = render(fmt::format(R"({{ "voices": [ {{ "wave": "{}", "start": {}, "duration": 0.2,
        "frequency": 440, "attack": {}, "release": 0.05 }} ] }})", o.wave, o.start, o.attack));
    const std::size_t first = sampleAt(clip, o.start);
    // Even with no attack asked for, the level ramps up from 0 over at least 2 ms.
    const double ramp = std::max(o.attack, 0.002) * clip.sampleRate;
    // The envelope is a ceiling for each sample, whatever the wave does under it. With no attack
    // the ramp is 0.002 * 44100 = 88.2 samples, so sample 44 may reach about 0.5. Even a square
    // wave, which wants full level at once, has to stay below that line.
    for (std::size_t n = 0; n < static_cast<std::size_t>(ramp); ++n)
        ASSERT_LE(std::fabs(clip.samples[first + n]), n / ramp + 1e-3) << "sample " << n << " after the onset";
    for (std::size_t n = 0; n < first; ++n) ASSERT_EQ(clip.samples[n], 0.0f) << "sound before the voice starts";
    EXPECT_GT(peak(clip, o.start, o.start + 0.2), 0.5f);
    EXPECT_LT(std::fabs(clip.samples.back()), 1e-3f);
    // The start, 0.2 s held and 0.05 s of release.
    EXPECT_NEAR(clip.length(), o.start + 0.25, 1e-3);
}

// The index is part of each test name because a wave such as square appears more than once, and
// gtest requires unique names.
INSTANTIATE_TEST_SUITE_P(Synthesiser, Envelope,
                         ::testing::Values(Onset{"sine", 0.0, 0.0}, Onset{"square", 0.0, 0.0}, Onset{"saw", 0.0, 0.1},
                                           Onset{"noise", 0.0, 0.0}, Onset{"triangle", 0.05, 0.0},
                                           Onset{"square", 0.03, 0.25}),
                         [](const auto& info) { return info.param.wave + std::string("_") + std::to_string(info.index); });

TEST(Synthesiser, ReleaseStartsFromWhereAShortNoteGotTo) {
    // Held for less than its attack: the release must not jump up to the full level.
    const AudioClip clip = render(R"({ "voices": [ { "wave": "sine", "duration": 0.05, "frequency": 200,
        "attack": 0.2, "release": 0.1 } ] })");
    // After 0.05 s of a 0.2 s attack the level is 0.25, and the release may only fall from there.
    // The 0.01 is slack.
    EXPECT_LT(peak(clip, 0, clip.length()), 0.05 / 0.2 + 0.01);
}

TEST(Synthesiser, ALengthThatCutsASoundFadesItOut) {
    const AudioClip clip = render(R"({ "length": 0.5, "voices": [ { "wave": "square", "duration": 2,
        "frequency": 300 } ] })");
    ASSERT_EQ(clip.samples.size(), sampleAt(clip, 0.5));
    EXPECT_LT(std::fabs(clip.samples.back()), 0.01f);
    // The sound is still at full strength 10 ms before the cut, so the fade has to be a short one
    // at the very end.
    EXPECT_GT(peak(clip, 0.4, 0.49), 0.9f);
}

// --- slides ----------------------------------------------------------------

struct Slide {
    const char* name;
    const char* def;
    double midFrequency; // around the middle of the held part
    double endFrequency; // during the release, held at the target
};
void PrintTo(const Slide& c, std::ostream* os) { *os << c.name; }

class Slides : public ::testing::TestWithParam<Slide> {};

TEST_P(Slides, GlideToTheirTarget) {
    const AudioClip clip = render(GetParam().def);
    // A window centred on the middle of the one-second note. The pitch is still moving inside it,
    // hence the wider tolerance of 2%.
    EXPECT_NEAR(frequencyBetween(clip, 0.45, 0.55), GetParam().midFrequency, GetParam().midFrequency * 0.02);
    // Starts just after note-off, where the pitch should rest on the target while the release dies
    // away.
    EXPECT_NEAR(frequencyBetween(clip, 1.01, 1.25), GetParam().endFrequency, GetParam().endFrequency * 0.01);
}

// The linear case passes the plain average, (880 + 220) / 2 = 550, and the rising one the
// geometric mean, since 300 * 1200 is 600 squared. The instrument's midpoint is half an octave
// above A4, 440 * sqrt(2) = 622.25.
INSTANTIATE_TEST_SUITE_P(
    Synthesiser, Slides,
    ::testing::Values(
        // Exponential is even in pitch: halfway from 880 down to 220 is 440.
        Slide{"exponential", R"({ "voices": [ { "duration": 1, "frequency": 880, "slideTo": 220, "release": 0.3 } ] })",
              440, 220},
        Slide{"linear", R"({ "voices": [ { "duration": 1, "frequency": 880, "slideTo": 220, "glide": "linear",
              "release": 0.3 } ] })", 550, 220},
        Slide{"rising", R"({ "voices": [ { "duration": 1, "frequency": 300, "slideTo": 1200, "release": 0.3 } ] })",
              600, 1200},
        // An instrument slides in semitones over each note: an octave up from A4.
        Slide{"instrument", R"({ "instruments": { "up": { "slide": 12, "release": 0.3 } },
              "sequence": { "bpm": 60, "beats": 2, "notes": [ { "at": 0, "length": 1, "note": "A4",
              "instrument": "up" } ] } })", 622.25, 880}),
    [](const auto& info) { return std::string(info.param.name); });

// --- mixing ----------------------------------------------------------------

TEST(Synthesiser, LayeredVoicesSum) {
    // The two volumes add up to 0.7, so the mix stays under 1 and is not scaled down, which would
    // break the plain sum.
    const char* a = R"({ "wave": "sine", "duration": 0.3, "frequency": 300, "volume": 0.4 })";
    const char* b = R"({ "wave": "square", "start": 0.1, "duration": 0.3, "frequency": 470, "volume": 0.3 })";
    const AudioClip alone1 = render(fmt::format(R"({{ "voices": [ {} ] }})", a));
    const AudioClip alone2 = render(fmt::format(R"({{ "voices": [ {} ] }})", b));
    const AudioClip both = render(fmt::format(R"({{ "voices": [ {}, {} ] }})", a, b));
    // The second voice starts 0.1 s later and is held just as long, so it alone decides the length
    // of the mix.
    ASSERT_EQ(both.samples.size(), alone2.samples.size());
    for (std::size_t i = 0; i < both.samples.size(); ++i) {
        // The first clip ends earlier and counts as silence from there on.
        const float one = i < alone1.samples.size() ? alone1.samples[i] : 0.0f;
        ASSERT_NEAR(both.samples[i], one + alone2.samples[i], 1e-6) << "sample " << i;
    }
}

TEST(Synthesiser, ALoudMixIsScaledDownNotClipped) {
    const AudioClip one = render(R"({ "voices": [ { "duration": 0.2, "frequency": 250 } ] })");
    // Three identical voices in step add up to three times one of them, so the result should keep
    // that shape at a lower level.
    const AudioClip three = render(R"({ "voices": [ { "duration": 0.2, "frequency": 250 },
        { "duration": 0.2, "frequency": 250 }, { "duration": 0.2, "frequency": 250 } ] })");
    EXPECT_NEAR(peak(three, 0, 1), 1.0f, 1e-6);
    // The same shape as one voice, not a flattened top.
    // At 0.101 s the 250 Hz sine is at its crest (at 0.1 s it crosses zero: no ratio to take).
    const float ratio = three.samples[sampleAt(three, 0.101)] / one.samples[sampleAt(one, 0.101)];
    // A sample in every 97 is enough to see the shape. Small samples are passed over, as a ratio
    // of two values near zero says little.
    for (std::size_t i = 1; i < one.samples.size(); i += 97)
        if (std::fabs(one.samples[i]) > 0.1f) {
            ASSERT_NEAR(three.samples[i] / one.samples[i], ratio, 1e-3);
        }
}

TEST(Synthesiser, MasterVolumeScalesTheMix) {
    // Half volume keeps this mix below the point where scaling down begins, so the master volume
    // is the only difference between the two clips.
    const AudioClip full = render(R"({ "voices": [ { "duration": 0.2, "frequency": 250, "volume": 0.5 } ] })");
    const AudioClip soft = render(R"({ "volume": 0.5, "voices": [ { "duration": 0.2, "frequency": 250, "volume": 0.5 } ] })");
    EXPECT_NEAR(peak(soft, 0, 1), peak(full, 0, 1) * 0.5f, 1e-4);
}

TEST(Synthesiser, NoiseIsDeterministicAndFollowsTheSeed) {
    const std::string def = R"({ "voices": [ { "wave": "noise", "duration": 0.2, "frequency": 8000 } ] })";
    const AudioClip a = render(def), b = render(def);
    // Exact equality: the random sequence must depend on the definition and on nothing left over
    // from an earlier render.
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_GT(peak(a, 0, 0.2), 0.3f);
    const AudioClip other = render(R"({ "seed": 7, "voices": [ { "wave": "noise", "duration": 0.2, "frequency": 8000 } ] })");
    EXPECT_NE(a.samples, other.samples);
}

// --- loops and sequences ---------------------------------------------------

// The step across the seam is no bigger than the steps beside it.
void expectSeamless(const AudioClip& c) {
    const std::size_t n = c.samples.size();
    // The neighbours on both sides of the seam are read below, so very short clips are refused
    // first.
    ASSERT_GT(n, 4u);
    const float seam = std::fabs(c.samples[0] - c.samples[n - 1]);
    // The larger of the two neighbouring steps sets the scale. A steep wave may therefore take a
    // bigger step at the seam than a flat one, and the factor of two leaves room for its curve.
    const float beside = std::max(std::fabs(c.samples[n - 1] - c.samples[n - 2]), std::fabs(c.samples[1] - c.samples[0]));
    EXPECT_LE(seam, 2.0f * beside + 1e-4f) << "last " << c.samples[n - 1] << ", first " << c.samples[0];
}

TEST(Synthesiser, ALoopWrapsItsTailOntoItsStart) {
    // The note rings 0.3 s past the end; that tail must be heard at the start.
    const AudioClip clip = render(R"({ "loop": true, "length": 1, "voices": [ { "duration": 0.5, "start": 0.5,
        "frequency": 110.3, "release": 0.3 } ] })");
    ASSERT_EQ(clip.samples.size(), sampleAt(clip, 1.0));
    EXPECT_GT(std::fabs(clip.samples.back()), 0.05f) << "the note is still loud at the loop point";
    // The release, 0.3 s long, is folded onto the start and is the only sound there, as the note
    // itself begins at 0.5 s.
    EXPECT_GT(peak(clip, 0, 0.1), 0.3f);
    // Exactly silent between the end of the folded tail at 0.3 s and the note at 0.5 s.
    EXPECT_EQ(peak(clip, 0.31, 0.49), 0.0f);
    expectSeamless(clip);
}

TEST(Synthesiser, MusicLoopFixtureIsSeamless) {
    const AudioClip clip = engine::loadClipFile(fixture("loop.json"), "sounds/loop.json");
    EXPECT_EQ(clip.name, "sounds/loop.json");
    EXPECT_NEAR(clip.length(), 2 * 8 * 0.75, 1e-3); // two passes of 8 beats at 80 a minute
    expectSeamless(clip);
    EXPECT_GT(std::fabs(clip.samples.back()), 0.01f) << "the drone and pad ring across the loop point";
    EXPECT_LE(peak(clip, 0, clip.length()), 1.0f);
}

TEST(Synthesiser, EffectFixtureLoads) {
    const AudioClip clip = engine::loadClipFile(fixture("blip.json"), "sounds/blip.json");
    EXPECT_NEAR(clip.length(), 0.2, 1e-3); // the first voice: 0.12 held + 0.08 release
    EXPECT_LT(std::fabs(clip.samples.front()), 1e-6f);
    EXPECT_LT(std::fabs(clip.samples.back()), 1e-3f);
}

TEST(Synthesiser, SequenceNotesPlayOnTheirBeatsInEveryPass) {
    const AudioClip clip = render(R"({ "instruments": { "tone": { "release": 0.01 } },
        "sequence": { "bpm": 120, "beats": 4, "loops": 2,
                      "notes": [ { "at": 1, "length": 1, "note": "A4", "instrument": "tone" } ] } })");
    EXPECT_NEAR(clip.length(), 4.0, 1e-3); // 2 passes x 4 beats x 0.5 s
    for (double pass : {0.0, 2.0}) {
        // At 120 beats a minute a beat lasts 0.5 s, so the note on beat 1 sounds from 0.5 to 1.0 s
        // of each pass.
        EXPECT_EQ(peak(clip, pass, pass + 0.49), 0.0f) << "pass at " << pass;
        EXPECT_NEAR(frequencyBetween(clip, pass + 0.55, pass + 0.95), 440, 1) << "pass at " << pass;
        // Begins after the 0.01 s release has ended and runs to the end of the pass.
        EXPECT_EQ(peak(clip, pass + 1.02, pass + 2), 0.0f) << "pass at " << pass;
    }
}

struct Pitch {
    const char* note; // JSON: a name in quotes or a MIDI number
    double hz;
};
void PrintTo(const Pitch& c, std::ostream* os) { *os << c.note << " at " << c.hz << " Hz"; }

class NotePitch : public ::testing::TestWithParam<Pitch> {};

TEST_P(NotePitch, NamesAndNumbersGiveEqualTemperedPitches) {
    // The note goes into the JSON unquoted, so a named note brings its own quotes in the parameter
    // and a MIDI number stays a number.
    const AudioClip clip = render(fmt::format(R"({{ "instruments": {{ "t": {{}} }}, "sequence": {{ "bpm": 60,
        "beats": 1, "notes": [ {{ "at": 0, "length": 1, "note": {}, "instrument": "t" }} ] }} }})", GetParam().note));
    // Within 0.2%, far finer than the roughly 6% between neighbouring semitones, so a note off by
    // one cannot pass.
    EXPECT_NEAR(frequencyBetween(clip, 0.05, 0.95), GetParam().hz, GetParam().hz * 0.002);
}

// Number 57 is twelve semitones below A4, which is MIDI 69, so it gives 220 Hz. G9 is number 127,
// the top of the MIDI range.
INSTANTIATE_TEST_SUITE_P(Synthesiser, NotePitch,
                         ::testing::Values(Pitch{"\"A4\"", 440}, Pitch{"\"A2\"", 110}, Pitch{"\"C4\"", 261.626},
                                           Pitch{"\"C#4\"", 277.183}, Pitch{"\"Eb4\"", 311.127},
                                           Pitch{"\"B3\"", 246.942}, Pitch{"57", 220}, Pitch{"\"G9\"", 12543.85}));

// --- errors ----------------------------------------------------------------

struct BadSound {
    const char* name;
    const char* json;
    const char* path;     // the JSON path the error must name
    const char* fragment; // a part of the message
};
void PrintTo(const BadSound& c, std::ostream* os) { *os << c.name; }

// Some rows hold more than one fault and so also fix which is reported: the row with tempo has an
// empty voices array too, yet must name the unknown key. Limits are tried right at the edge where
// that matters: a note at beat 4 of a 4-beat pass is already outside, and note number 128 is one
// too high.
const BadSound kBadSounds[] = {
    {"not an object", "[1, 2]", "", "expected an object"},
    {"unknown top key", R"({ "voices": [], "tempo": 3 })", "/tempo", "unknown key 'tempo'"},
    {"voices not array", R"({ "voices": { "wave": "sine" } })", "/voices", "expected an array"},
    {"voice not object", R"({ "voices": [ 3 ] })", "/voices/0", "expected an object"},
    {"unknown voice key", R"({ "voices": [ { "duration": 1, "frequency": 440, "attak": 0.1 } ] })", "/voices/0/attak",
     "unknown key 'attak'"},
    {"missing duration", R"({ "voices": [ { "frequency": 440 } ] })", "/voices/0/duration", "missing"},
    {"negative duration", R"({ "voices": [ { "duration": -0.3, "frequency": 440 } ] })", "/voices/0/duration",
     "-0.3 is out of range"},
    {"zero frequency", R"({ "voices": [ { "duration": 1, "frequency": 0 } ] })", "/voices/0/frequency",
     "expected more than 0 Hz and at most 20000 Hz"},
    {"high frequency", R"({ "voices": [ { "duration": 1, "frequency": 20001 } ] })", "/voices/0/frequency",
     "20001 is out of range"},
    {"bad slide target", R"({ "voices": [ { "duration": 1, "frequency": 440, "slideTo": -5 } ] })", "/voices/0/slideTo",
     "out of range"},
    {"frequency as text", R"({ "voices": [ { "duration": 1, "frequency": "440" } ] })", "/voices/0/frequency",
     "expected a number, got string \"440\""},
    {"sustain above one", R"({ "voices": [ { "duration": 1, "frequency": 440, "sustain": 1.5 } ] })",
     "/voices/0/sustain", "1.5 is out of range"},
    {"negative attack", R"({ "voices": [ { "duration": 1, "frequency": 440, "attack": -1 } ] })", "/voices/0/attack",
     "out of range"},
    {"wave not text", R"({ "voices": [ { "wave": 2, "duration": 1, "frequency": 440 } ] })", "/voices/0/wave",
     "expected a string"},
    {"duty on sine", R"({ "voices": [ { "duration": 1, "frequency": 440, "duty": 0.3 } ] })", "/voices/0/duty",
     "only applies to the square wave"},
    {"duty of zero", R"({ "voices": [ { "wave": "square", "duration": 1, "frequency": 440, "duty": 0 } ] })",
     "/voices/0/duty", "out of range"},
    {"unknown glide", R"({ "voices": [ { "duration": 1, "frequency": 440, "slideTo": 220, "glide": "log" } ] })",
     "/voices/0/glide", "unknown glide \"log\""},
    {"glide without slide", R"({ "voices": [ { "duration": 1, "frequency": 440, "glide": "linear" } ] })",
     "/voices/0/glide", "without a slide"},
    {"loop not bool", R"({ "loop": 1, "voices": [ { "duration": 1, "frequency": 440 } ] })", "/loop",
     "expected true or false"},
    {"seed not whole", R"({ "seed": 1.5, "voices": [ { "duration": 1, "frequency": 440 } ] })", "/seed",
     "expected an integer, got number 1.5"},
    {"too long", R"({ "length": 4000, "voices": [ { "duration": 1, "frequency": 440 } ] })", "/length", "out of range"},
    {"silent", R"({ "volume": 0.5 })", "", "no voices"},
    {"instrument key", R"({ "instruments": { "pad": { "frequency": 3 } } })", "/instruments/pad/frequency",
     "unknown key 'frequency'"},
    {"sequence key", R"({ "sequence": { "bpm": 80, "beats": 4, "notes": [], "swing": 1 } })", "/sequence/swing",
     "unknown key"},
    {"missing bpm", R"({ "sequence": { "beats": 4, "notes": [] } })", "/sequence/bpm", "missing"},
    {"zero loops", R"({ "sequence": { "bpm": 80, "beats": 4, "loops": 0, "notes": [] } })", "/sequence/loops",
     "out of range"},
    {"fractional loops", R"({ "sequence": { "bpm": 80, "beats": 4, "loops": 1.5, "notes": [] } })", "/sequence/loops",
     "expected an integer, got number 1.5"},
    {"note past the pass", R"({ "instruments": { "t": {} }, "sequence": { "bpm": 80, "beats": 4,
       "notes": [ { "at": 4, "length": 1, "note": "A2", "instrument": "t" } ] } })", "/sequence/notes/0/at",
     "past the end of the pass"},
    {"unknown instrument", R"({ "instruments": { "pad": {} }, "sequence": { "bpm": 80, "beats": 4,
       "notes": [ { "at": 0, "length": 1, "note": "A2", "instrument": "bass" } ] } })",
     "/sequence/notes/0/instrument", "no instrument \"bass\" (instruments: pad)"},
    {"bad note name", R"({ "instruments": { "t": {} }, "sequence": { "bpm": 80, "beats": 4,
       "notes": [ { "at": 0, "length": 1, "note": "H2", "instrument": "t" } ] } })", "/sequence/notes/0/note",
     "unknown note \"H2\""},
    {"note number too high", R"({ "instruments": { "t": {} }, "sequence": { "bpm": 80, "beats": 4,
       "notes": [ { "at": 0, "length": 1, "note": 128, "instrument": "t" } ] } })", "/sequence/notes/0/note",
     "unknown note 128"},
    {"second note bad length", R"({ "instruments": { "t": {} }, "sequence": { "bpm": 80, "beats": 4,
       "notes": [ { "at": 0, "length": 1, "note": "A2", "instrument": "t" },
                  { "at": 1, "length": 0, "note": "A2", "instrument": "t" } ] } })", "/sequence/notes/1/length",
     "out of range"},
};

class BadDefinitions : public ::testing::TestWithParam<BadSound> {};

TEST_P(BadDefinitions, NameFileAndPath) {
    try {
        render(GetParam().json);
        // Reached only if nothing was thrown. FAIL records the failure and returns, so the handler
        // below does not hide it.
        FAIL() << "rendered without an error";
    } catch (const AssetError& e) {
        const std::string msg = e.what();
        EXPECT_EQ(e.file, kFile);
        EXPECT_EQ(e.path, GetParam().path) << msg;
        // A fault in the document as a whole has an empty path, which the message shows as a
        // single slash.
        const std::string shownPath = *GetParam().path ? GetParam().path : "/";
        // The message must begin with file, path and separator, for example "sounds/hit.json:
        // /tempo: ".
        EXPECT_EQ(msg.rfind(kFile + ": " + shownPath + ": ", 0), 0u) << msg;
        EXPECT_NE(msg.find(GetParam().fragment), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(Synthesiser, BadDefinitions, ::testing::ValuesIn(kBadSounds), testing_support::ByName());

TEST(Synthesiser, UnknownWaveMessageListsTheWaves) {
    try {
        // The faulty wave sits in the second voice, so the path must carry index 1 and not just
        // the first one.
        render(R"({ "voices": [ { "duration": 1, "frequency": 440 }, { "wave": "sinus", "duration": 1,
            "frequency": 440 } ] })");
        FAIL() << "rendered without an error";
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(), "sounds/hit.json: /voices/1/wave: unknown wave \"sinus\" "
                               "(expected sine, square, triangle, saw, noise)");
    }
}

TEST(Synthesiser, FileErrorsNameTheFile) {
    try {
        engine::loadClipFile(fixture("nowhere.json"), "sounds/nowhere.json");
        FAIL() << "loaded a missing file";
    } catch (const AssetError& e) {
        // The error carries the asset name passed as the second argument, not the path on disk.
        EXPECT_EQ(e.file, "sounds/nowhere.json");
    }
    const testing_support::TempDir dir("hadal-bad-sound");
    const auto bad = dir / "bad.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded.
    std::ofstream(bad) << R"({ "voices": [ )";
    try {
        engine::loadClipFile(bad, "sounds/bad.json");
        FAIL() << "loaded broken JSON";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, "sounds/bad.json");
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
    }
}

// --- how much one definition may ask for -------------------------------------

struct Oversized {
    const char* name;
    // A std::string, unlike the literals in the other tables, because several of these texts are
    // built when the program runs.
    std::string json;
    const char* path;
    const char* fragment;
};

// Voices that all start together, each 1 Hz above the one before. Even 1001 of them reach only
// 1110 Hz, so the frequency limit does not get in the way of the limit under test.
std::string manyVoices(int count, double seconds) {
    std::string voices;
    for (int i = 0; i < count; ++i)
        voices += fmt::format(R"({}{{ "wave": "saw", "duration": {}, "frequency": {} }})", i ? ", " : "", seconds,
                              110 + i);
    return R"({ "voices": [ )" + voices + " ] }";
}

// The head goes in as it stands in front of the instruments, so it has to end in its own comma. At
// 60 beats a minute a length in beats is also a length in seconds.
std::string sequenceOf(const char* head, int notes, double length) {
    std::string list;
    for (int i = 0; i < notes; ++i)
        list += fmt::format(R"({}{{ "at": 0, "length": {}, "note": "A2", "instrument": "t" }})", i ? ", " : "", length);
    return fmt::format(R"({{ {} "instruments": {{ "t": {{}} }}, "sequence": {{ "bpm": 60, "beats": 4, "notes": [ {} ] }} }})",
                       head, list);
}

void PrintTo(const Oversized& c, std::ostream* os) { *os << c.name; }

class OversizedDefinitions : public ::testing::TestWithParam<Oversized> {};

// Each would once have taken minutes and hundreds of megabytes to render.
TEST_P(OversizedDefinitions, AreRefusedBeforeAnythingIsRendered) {
    try {
        render(GetParam().json);
        FAIL() << "rendered without an error";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, kFile);
        EXPECT_EQ(e.path, GetParam().path) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
    }
}

// Each case is meant to meet one particular limit. 400 voices of 100 s come to 40020 s because
// each also rings 0.05 s after note-off; 2 notes in 1000 passes make 2000 voices; 3 looped notes
// of 9000 s add up to 27000 s although the clip itself lasts only 4 s.
INSTANTIATE_TEST_SUITE_P(
    Synthesiser, OversizedDefinitions,
    ::testing::Values(
        // The 26 KB file that kept loading past a minute: 400 voices of 599 s.
        Oversized{"four hundred ten minute voices", manyVoices(400, 599), "/voices/0/duration", "at most 120 s"},
        // Each voice within the length allowed, but together hours of sound to render.
        Oversized{"four hundred long voices", manyVoices(400, 100), "/voices", "ring for 40020 s in all"},
        Oversized{"too many voices", manyVoices(1001, 0.01), "/voices", "1001 voices (at most 1000"},
        Oversized{"too many passes of notes",
                  R"({ "instruments": { "t": {} }, "sequence": { "bpm": 600, "beats": 1, "loops": 1000,
                      "notes": [ { "at": 0, "length": 0.5, "note": "A2", "instrument": "t" },
                                 { "at": 0.5, "length": 0.5, "note": "A3", "instrument": "t" } ] } })",
                  "/sequence/loops", "make 2000 voices"},
        // A looped clip stays short, but its notes would ring on and be wrapped round for hours.
        Oversized{"looped notes ringing for hours", sequenceOf(R"("loop": true,)", 3, 9000), "/sequence",
                  "ring for 27000 s in all"}),
    testing_support::ByName());

TEST(Synthesiser, TheRunsMusicIsWellInsideTheLimits) {
    const auto music = hadal::defaultAssetsDir() / "sounds/music/run_theme.json";
    const engine::SoundDefinition d =
        engine::readSoundDefinition(engine::readJsonFile(music, "sounds/music/run_theme.json"), "run_theme");
    double ringing = 0;
    // Adds up each voice from start to the end of its release, so overlapping voices count
    // separately; that reflects the work of rendering and not the length heard.
    for (const auto& v : d.voices) ringing += v.end() - v.start;
    // The factor of three asks for headroom: the music could grow to three times its length,
    // voices or ringing time and still be accepted.
    EXPECT_LT(d.length * 3, engine::kMaxSoundSeconds);
    EXPECT_LT(d.voices.size() * 3, engine::kMaxSoundVoices);
    EXPECT_LT(ringing * 3, engine::kMaxVoiceSeconds);
}
