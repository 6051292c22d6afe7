/*
 * Turns a parsed JSON sound definition into a flat list of voices with times in seconds and
 * pitches in Hz, plus the clip's length. Voices written out directly come first, then the
 * sequence's notes, each built from a named instrument and repeated for every pass. Noise seeds,
 * the length and the limit on total ringing time are worked out from the finished list, so they
 * must come after both. Bad input is reported through the reader's fail calls, and the code after
 * them relies on their not returning.
 */
#include "engine/audio/sound_definition.hpp"

#include "engine/data/json_reader.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <optional>
#include <string_view>

namespace engine {

namespace {

using nlohmann::json;

constexpr const char* kWaveNames = "sine, square, triangle, saw, noise";

struct Instrument {
    Tone tone;
    double slide = 0; // semitones over each note
};
using Instruments = std::map<std::string, Instrument, std::less<>>;

// A closed or half-open interval of accepted values, and how to say it.
struct Range {
    double lo, hi;
    bool loOpen = false;
    const char* unit = "";

    // NaN fails both comparisons, so it is rejected by every range.
    bool contains(double v) const { return (loOpen ? v > lo : v >= lo) && v <= hi; }
    std::string describe() const {
        return fmt::format("{} {}{} and at most {}{}", loOpen ? "more than" : "at least", lo, unit, hi, unit);
    }
};

// A start may be 0, but a duration or a length may not, hence one closed and one open lower bound
// for the same limit.
const Range kSeconds{0, kMaxSoundSeconds, false, " s"};
const Range kPositiveSeconds{0, kMaxSoundSeconds, true, " s"};
const Range kFadeSeconds{0, 60, false, " s"};
const Range kFrequency{0, 20000, true, " Hz"};
const Range kUnit{0, 1};
// Stops short of 0 and 1, where a square wave would hold one level and make no tone.
const Range kDuty{0.01, 0.99};

// A number in `range`. The ranges here can be open at the bottom and have
// units, so the message says so in the reader's out-of-range form.
double inRange(const JsonReader& r, const Range& range) {
    const double v = r.asNumber();
    if (!range.contains(v)) r.fail(fmt::format("{} is out of range (expected {})", v, range.describe()));
    return v;
}

// A member number in `range`, or `fallback` when it is absent.
double numberOr(const JsonReader& obj, std::string_view key, double fallback, const Range& range) {
    auto m = obj.member(key);
    return m ? inRange(*m, range) : fallback;
}

double required(const JsonReader& obj, std::string_view key, const Range& range) {
    return inRange(obj.required(key), range);
}

Wave wave(const JsonReader& obj) {
    auto m = obj.member("wave");
    if (!m) return Wave::Sine;
    if (!m->isString()) m->failType(fmt::format("a string (one of {})", kWaveNames));
    static const std::map<std::string, Wave, std::less<>> kWaves = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    const std::string name = m->asString();
    auto w = kWaves.find(name);
    if (w == kWaves.end()) m->fail(fmt::format("unknown wave \"{}\" (expected {})", name, kWaveNames));
    return w->second;
}

// The keys a voice and an instrument share: shape, envelope, volume.
Tone tone(const JsonReader& obj, bool hasSlide) {
    // The fallbacks below are the new Tone's own values, so an absent key leaves that type's
    // default in place.
    Tone t;
    t.wave = wave(obj);
    t.attack = numberOr(obj, "attack", t.attack, kFadeSeconds);
    t.decay = numberOr(obj, "decay", t.decay, kFadeSeconds);
    t.sustain = numberOr(obj, "sustain", t.sustain, kUnit);
    t.release = numberOr(obj, "release", t.release, kFadeSeconds);
    t.volume = numberOr(obj, "volume", t.volume, kUnit);
    if (auto duty = obj.member("duty")) {
        // Depends on the wave having been read already; a duty on any other shape is an error
        // instead of being ignored.
        if (t.wave != Wave::Square) duty->fail("duty only applies to the square wave");
        t.duty = inRange(*duty, kDuty);
    }
    if (auto g = obj.member("glide")) {
        const std::string name = g->asString();
        if (name == "exponential") t.glide = Glide::Exponential;
        else if (name == "linear") t.glide = Glide::Linear;
        else g->fail(fmt::format("unknown glide \"{}\" (expected exponential, linear)", name));
        if (!hasSlide) g->fail("glide has no effect without a slide");
    }
    return t;
}

SoundVoice voice(const JsonReader& obj) {
    obj.expectObject("an object (a voice)");
    obj.expectKeys({"wave", "start", "duration", "frequency", "slideTo", "glide", "attack", "decay", "sustain",
                    "release", "volume", "duty"},
                   "a voice");
    SoundVoice v;
    v.tone = tone(obj, obj.has("slideTo"));
    v.start = numberOr(obj, "start", 0.0, kSeconds);
    v.duration = required(obj, "duration", kPositiveSeconds);
    v.frequency = required(obj, "frequency", kFrequency);
    // Without slideTo the target is the starting frequency, so the pitch stays level.
    v.slideTo = numberOr(obj, "slideTo", v.frequency, kFrequency);
    return v;
}

Instrument instrument(const JsonReader& obj) {
    obj.expectObject("an object (an instrument)");
    obj.expectKeys({"wave", "slide", "glide", "attack", "decay", "sustain", "release", "volume", "duty"},
                   "an instrument");
    Instrument i;
    i.tone = tone(obj, obj.has("slide"));
    // Twelve semitones make an octave, so the slide reaches at most four octaves up or down.
    i.slide = numberOr(obj, "slide", 0.0, Range{-48, 48, false, " semitones"});
    return i;
}

// A MIDI number, or a name: letter, optional # or b, octave (A4 = 69 = 440 Hz).
int readNote(const JsonReader& obj) {
    const JsonReader n = obj.required("note");
    const json& j = n.json();
    const auto bad = [&] {
        n.fail(fmt::format("unknown note {} (expected a name like \"A2\", \"C#3\", \"Eb4\", or a MIDI number 0 to 127)",
                           j.dump()));
    };
    if (j.is_number_integer()) {
        // Unsigned values are compared as unsigned first: one above the int64_t range could turn
        // negative if read as signed, and the message should come from this check either way.
        const bool inRange = j.is_number_unsigned() ? j.get<uint64_t>() <= 127 : j.get<int64_t>() >= 0 && j.get<int64_t>() <= 127;
        if (!inRange) bad();
        return static_cast<int>(j.get<int64_t>());
    }
    if (!j.is_string()) bad();
    const std::string s = j.get<std::string>();
    // Indexed from the letter A, while the semitones count up from C, where an octave number
    // begins. That is why A is 9 and C is 0.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') bad();
    int semitone = kSemitone[s[0] - 'A'];
    std::size_t i = 1;
    // A flat may step below the octave and a sharp above it: "Cb4" gives -1 here and ends as 59,
    // the same note as "B3". Reading s[i] is in bounds because the name has at least two
    // characters.
    if (s[i] == '#') ++semitone, ++i;
    else if (s[i] == 'b') --semitone, ++i;
    bool negative = false;
    if (i < s.size() && s[i] == '-') negative = true, ++i;
    // Exactly one digit must be left, so "A#" and "A10" are both refused.
    if (i >= s.size() || s.size() - i > 1 || s[i] < '0' || s[i] > '9') bad();
    const int octave = (negative ? -1 : 1) * (s[i] - '0');
    // The + 1 puts octave -1 at the bottom of the MIDI scale: "C-1" is 0, "A4" is 12 x 5 + 9 = 69
    // and "G9" is 127. "G#9" would be 128 and is refused below.
    const int midi = 12 * (octave + 1) + semitone;
    if (midi < 0 || midi > 127) bad();
    return midi;
}

// Each 12 steps double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
double midiToHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Spreads one seed into a different, well-mixed noise seed per voice.
uint32_t voiceSeed(uint32_t seed, uint32_t index) {
    // The seed fills the high half and the index the low half, so no two pairs of seed and index
    // start from the same value.
    uint64_t z = (uint64_t(seed) << 32 | index) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const uint32_t s = static_cast<uint32_t>(z ^ (z >> 32));
    return s ? s : 0x6D2B79F5u; // xorshift must not start at 0
}

void readVoices(const JsonReader& def, std::vector<SoundVoice>& voices) {
    auto list = def.member("voices");
    if (!list) return;
    list->expectArray("an array of voices");
    // Checked before any element is read, so an oversized list is refused without building its
    // voices.
    if (list->size() > kMaxSoundVoices)
        list->fail(fmt::format("{} voices (at most {} in one sound)", list->size(), kMaxSoundVoices));
    list->forEachElement([&](std::size_t, const JsonReader& v) { voices.push_back(voice(v)); });
}

Instruments readInstruments(const JsonReader& def) {
    Instruments instruments;
    if (auto all = def.member("instruments")) {
        all->expectObject("an object (instruments by name)");
        all->forEachMember([&](const std::string& name, const JsonReader& i) { instruments[name] = instrument(i); });
    }
    return instruments;
}

std::string instrumentNames(const Instruments& instruments) {
    std::string known;
    for (const auto& [k, _] : instruments) known += fmt::format("{}{}", known.empty() ? "" : ", ", k);
    return known.empty() ? "there are no instruments" : "instruments: " + known;
}

// Turns each note of each pass into a voice; gives the span of all the passes.
std::optional<double> readSequence(const JsonReader& def, const Instruments& instruments, std::vector<SoundVoice>& voices) {
    auto found = def.member("sequence");
    // No sequence is told apart from a span of any length, because settleLength picks the clip's
    // length differently without one.
    if (!found) return std::nullopt;
    const JsonReader& seq = *found;
    seq.expectObject("an object (a sequence)");
    seq.expectKeys({"bpm", "beats", "loops", "notes"}, "a sequence");
    const double bpm = required(seq, "bpm", Range{10, 600, false, ""});
    const double beats = required(seq, "beats", Range{0, 10000, true, ""});
    const int64_t loops = seq.intOr("loops", 1, 1, 1000);
    const double beat = 60.0 / bpm;
    // At 120 bpm a beat is 0.5 s, so 2 loops of 8 beats span 8 s.
    const double span = loops * beats * beat;
    if (span > kMaxSoundSeconds) seq.fail(fmt::format("the sequence lasts {} s (at most {} s)", span, kMaxSoundSeconds));

    const JsonReader notes = seq.required("notes");
    notes.expectArray("an array of notes");
    // Counts the voices already read as well, and is checked before the passes are expanded. The
    // error points at loops when there is more than one pass; that key must then be present, since
    // its default is 1.
    const std::size_t total = voices.size() + notes.size() * static_cast<std::size_t>(loops);
    if (total > kMaxSoundVoices)
        (loops > 1 ? *seq.member("loops") : notes)
            .fail(fmt::format("{} notes in {} passes make {} voices in all (at most {} in one sound)", notes.size(), loops,
                              total, kMaxSoundVoices));
    struct Note {
        double at, length, volume;
        int midi;
        const Instrument* instrument;
    };
    std::vector<Note> pass;
    notes.forEachElement([&](std::size_t, const JsonReader& n) {
        n.expectObject("an object (a note)");
        n.expectKeys({"at", "length", "note", "instrument", "volume"}, "a note");
        Note note{};
        note.at = required(n, "at", Range{0, 10000, false, ""});
        // Only a note's start must lie inside the pass; its length may carry it over into the next
        // one or past the end.
        if (note.at >= beats)
            n.required("at").fail(fmt::format("beat {} is past the end of the pass ({} beats)", note.at, beats));
        note.length = required(n, "length", Range{0, 10000, true, ""});
        note.midi = readNote(n);
        note.volume = numberOr(n, "volume", 1.0, kUnit);
        const JsonReader name = n.required("instrument");
        auto it = instruments.find(name.asString());
        if (it == instruments.end())
            name.fail(fmt::format("no instrument \"{}\" ({})", name.asString(), instrumentNames(instruments)));
        // Points into the caller's map, which outlives the pass and is not changed while these
        // pointers are in use.
        note.instrument = &it->second;
        pass.push_back(note);
    });
    for (int64_t l = 0; l < loops; ++l)
        for (const Note& n : pass) {
            SoundVoice v;
            v.tone = n.instrument->tone;
            // Note and instrument volumes multiply: 0.5 on an instrument at 0.8 gives 0.4.
            v.tone.volume *= n.volume;
            // Worked out from the pass number, not by adding up, so rounding does not build up
            // over many passes. At 120 bpm with 8 beats, a note at beat 2 of the second pass
            // starts at (8 + 2) x 0.5 = 5 s.
            v.start = (l * beats + n.at) * beat;
            v.duration = n.length * beat;
            v.frequency = midiToHz(n.midi);
            // A slide of 12 takes 440 Hz to 880. The clamp matters at the extremes: MIDI 127 is
            // about 12544 Hz, and an octave up would pass 20000.
            v.slideTo = std::clamp(v.frequency * std::pow(2.0, n.instrument->slide / 12.0), 1.0, 20000.0);
            if (n.instrument->slide == 0) v.slideTo = v.frequency;
            voices.push_back(v);
        }
    return span;
}

// How long the clip is. A loop ends where its material repeats; its tails wrap round.
void settleLength(const JsonReader& def, std::optional<double> sequenceSpan, SoundDefinition& d) {
    // The latest end of a voice's held part, start plus duration, kept apart from ringsUntil,
    // which goes by the voice's end().
    double heldUntil = 0;
    for (const SoundVoice& v : d.voices) {
        d.ringsUntil = std::max(d.ringsUntil, v.end());
        heldUntil = std::max(heldUntil, v.start + v.duration);
    }
    // A given length wins. Otherwise, with a span of 8 s and voices ringing until 8.6 s, a loop
    // lasts 8 s to stay on the beat and a single play lasts 8.6 s; a rest at the end of the
    // sequence is kept in both.
    if (def.has("length")) d.length = required(def, "length", kPositiveSeconds);
    else if (sequenceSpan) d.length = d.loop ? *sequenceSpan : std::max(*sequenceSpan, d.ringsUntil);
    else d.length = d.loop ? heldUntil : d.ringsUntil;
    // A given length has already met this limit, so this catches lengths derived from the voices.
    if (d.length > kMaxSoundSeconds)
        def.fail(fmt::format("the sound lasts {} s (at most {} s)", d.length, kMaxSoundSeconds));
}

// Rendering costs what the voices ring for, added up; many long voices can
// each be in range and still add up to minutes of work.
void checkTotalWork(const JsonReader& def, const SoundDefinition& d, std::size_t ownVoices) {
    double ringing = 0, own = 0;
    for (std::size_t i = 0; i < d.voices.size(); ++i) {
        const double t = d.voices[i].end() - d.voices[i].start;
        ringing += t;
        // The voices written out directly are at the front of the list, so the index alone tells
        // them from the sequence's.
        if (i < ownVoices) own += t;
    }
    // The error names "voices" if those alone exceed the limit or nothing else was added, and
    // "sequence" otherwise. Either way the named key exists, because it supplied voices.
    if (ringing > kMaxVoiceSeconds)
        def.required(own > kMaxVoiceSeconds || ownVoices == d.voices.size() ? "voices" : "sequence")
            .fail(fmt::format("the voices ring for {:.0f} s in all (at most {} s in one sound)", ringing, kMaxVoiceSeconds));
}

} // namespace

SoundDefinition readSoundDefinition(const json& doc, const std::string& fileName) {
    const JsonReader def(doc, fileName);
    def.expectObject("an object (a sound definition)");
    def.expectKeys({"volume", "loop", "length", "seed", "voices", "instruments", "sequence"}, "a sound definition");

    SoundDefinition d;
    d.volume = numberOr(def, "volume", 1.0, kUnit);
    d.loop = def.boolOr("loop", false);
    // The accepted range is exactly that of uint32_t, so the cast loses nothing.
    const auto seed = static_cast<uint32_t>(def.intOr("seed", 1, 0, UINT32_MAX));

    readVoices(def, d.voices);
    // Taken before readSequence appends to the same list; checkTotalWork needs this boundary.
    const std::size_t ownVoices = d.voices.size();
    const Instruments instruments = readInstruments(def);
    const std::optional<double> span = readSequence(def, instruments, d.voices);
    if (d.voices.empty()) def.fail("the sound has no voices and no sequence notes, so it would be silent");
    // Seeds follow the position in the finished list, so the same definition gives the same noise
    // each time, while a voice inserted earlier shifts the seeds of those after it.
    for (std::size_t i = 0; i < d.voices.size(); ++i) d.voices[i].seed = voiceSeed(seed, static_cast<uint32_t>(i));

    settleLength(def, span, d);
    checkTotalWork(def, d, ownVoices);
    return d;
}

} // namespace engine
