#include "engine/audio/sound_definition.hpp"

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

    bool contains(double v) const { return (loOpen ? v > lo : v >= lo) && v <= hi; }
    std::string describe() const {
        return fmt::format("{} {}{} and at most {}{}", loOpen ? "more than" : "at least", lo, unit, hi, unit);
    }
};

const Range kSeconds{0, kMaxSoundSeconds, false, " s"};
const Range kPositiveSeconds{0, kMaxSoundSeconds, true, " s"};
const Range kFadeSeconds{0, 60, false, " s"};
const Range kFrequency{0, 20000, true, " Hz"};
const Range kUnit{0, 1};
const Range kDuty{0.01, 0.99};

std::string child(const std::string& path, std::string_view key) {
    std::string out = path + "/";
    for (char c : key) { // JSON pointer escapes
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

// Reads one definition strictly; every failure names the file and the field.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw AssetError(file_, path, what);
    }

    void requireObject(const json& j, const std::string& path, const char* what) const {
        if (!j.is_object()) fail(path, fmt::format("expected an object ({}), found {}", what, j.type_name()));
    }

    void allowKeys(const json& obj, const std::string& path, std::initializer_list<std::string_view> keys,
                   const char* what) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) continue;
            std::string known;
            for (std::string_view k : keys) known += fmt::format("{}{}", known.empty() ? "" : ", ", k);
            fail(child(path, it.key()), fmt::format("unknown key '{}' ({} has {})", it.key(), what, known));
        }
    }

    const json& array(const json& obj, const std::string& path, const char* key, const char* what) const {
        const json& a = obj.at(key);
        if (!a.is_array()) fail(child(path, key), fmt::format("expected an array of {}, found {}", what, a.type_name()));
        return a;
    }

    // A number in `range`; `fallback` when absent, or an error when there is none.
    double number(const json& obj, const std::string& path, const char* key, std::optional<double> fallback,
                  const Range& range) const {
        const std::string at = child(path, key);
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (!fallback) fail(at, "missing (it is required)");
            return *fallback;
        }
        if (!it->is_number()) fail(at, fmt::format("expected a number, found {}", it->type_name()));
        const double v = it->get<double>();
        if (!std::isfinite(v) || !range.contains(v))
            fail(at, fmt::format("{} is out of range (expected {})", v, range.describe()));
        return v;
    }

    int64_t integer(const json& obj, const std::string& path, const char* key, int64_t fallback, int64_t lo,
                    int64_t hi) const {
        const std::string at = child(path, key);
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_number_integer())
            fail(at, fmt::format("expected a whole number, found {} {}", it->type_name(), it->dump()));
        // Unsigned values beyond int64 read as negative here and fail the range check.
        const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)
                              ? -1
                              : it->get<int64_t>();
        if (v < lo || v > hi) fail(at, fmt::format("{} is out of range (expected {} to {})", it->dump(), lo, hi));
        return v;
    }

    bool boolean(const json& obj, const std::string& path, const char* key, bool fallback) const {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_boolean()) fail(child(path, key), fmt::format("expected true or false, found {}", it->type_name()));
        return it->get<bool>();
    }

    const json* string(const json& obj, const std::string& path, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_string()) fail(child(path, key), fmt::format("expected a string, found {}", it->type_name()));
        return &*it;
    }

    Wave wave(const json& obj, const std::string& path) const {
        const std::string at = child(path, "wave");
        auto it = obj.find("wave");
        if (it == obj.end()) return Wave::Sine;
        if (!it->is_string())
            fail(at, fmt::format("expected a string (one of {}), found {}", kWaveNames, it->type_name()));
        const std::string name = it->get<std::string>();
        static const std::map<std::string, Wave, std::less<>> kWaves = {{"sine", Wave::Sine},
                                                                       {"square", Wave::Square},
                                                                       {"triangle", Wave::Triangle},
                                                                       {"saw", Wave::Saw},
                                                                       {"noise", Wave::Noise}};
        auto w = kWaves.find(name);
        if (w == kWaves.end()) fail(at, fmt::format("unknown wave \"{}\" (expected {})", name, kWaveNames));
        return w->second;
    }

    // The keys a voice and an instrument share: shape, envelope, volume.
    Tone tone(const json& obj, const std::string& path, bool hasSlide) const {
        Tone t;
        t.wave = wave(obj, path);
        t.attack = number(obj, path, "attack", t.attack, kFadeSeconds);
        t.decay = number(obj, path, "decay", t.decay, kFadeSeconds);
        t.sustain = number(obj, path, "sustain", t.sustain, kUnit);
        t.release = number(obj, path, "release", t.release, kFadeSeconds);
        t.volume = number(obj, path, "volume", t.volume, kUnit);
        if (obj.contains("duty")) {
            if (t.wave != Wave::Square) fail(child(path, "duty"), "duty only applies to the square wave");
            t.duty = number(obj, path, "duty", t.duty, kDuty);
        }
        if (const json* g = string(obj, path, "glide")) {
            const std::string name = g->get<std::string>();
            if (name == "exponential") t.glide = Glide::Exponential;
            else if (name == "linear") t.glide = Glide::Linear;
            else fail(child(path, "glide"), fmt::format("unknown glide \"{}\" (expected exponential, linear)", name));
            if (!hasSlide) fail(child(path, "glide"), "glide has no effect without a slide");
        }
        return t;
    }

    SoundVoice voice(const json& obj, const std::string& path) const {
        requireObject(obj, path, "a voice");
        allowKeys(obj, path,
                  {"wave", "start", "duration", "frequency", "slideTo", "glide", "attack", "decay", "sustain",
                   "release", "volume", "duty"},
                  "a voice");
        SoundVoice v;
        v.tone = tone(obj, path, obj.contains("slideTo"));
        v.start = number(obj, path, "start", 0.0, kSeconds);
        v.duration = number(obj, path, "duration", std::nullopt, kPositiveSeconds);
        v.frequency = number(obj, path, "frequency", std::nullopt, kFrequency);
        v.slideTo = number(obj, path, "slideTo", v.frequency, kFrequency);
        return v;
    }

    Instrument instrument(const json& obj, const std::string& path) const {
        requireObject(obj, path, "an instrument");
        allowKeys(obj, path, {"wave", "slide", "glide", "attack", "decay", "sustain", "release", "volume", "duty"},
                  "an instrument");
        Instrument i;
        i.tone = tone(obj, path, obj.contains("slide"));
        i.slide = number(obj, path, "slide", 0.0, Range{-48, 48, false, " semitones"});
        return i;
    }

    // A MIDI number, or a name: letter, optional # or b, octave (A4 = 69 = 440 Hz).
    int note(const json& obj, const std::string& path) const {
        const std::string at = child(path, "note");
        auto it = obj.find("note");
        if (it == obj.end()) fail(at, "missing (it is required)");
        const auto bad = [&](const std::string& shown) {
            fail(at, fmt::format("unknown note {} (expected a name like \"A2\", \"C#3\", \"Eb4\", or a MIDI "
                                 "number 0 to 127)",
                                 shown));
        };
        if (it->is_number_integer()) {
            const bool inRange = it->is_number_unsigned() ? it->get<uint64_t>() <= 127
                                                          : it->get<int64_t>() >= 0 && it->get<int64_t>() <= 127;
            if (!inRange) bad(it->dump());
            return static_cast<int>(it->get<int64_t>());
        }
        if (!it->is_string()) bad(it->dump());
        const std::string s = it->get<std::string>();
        static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') bad(it->dump());
        int semitone = kSemitone[s[0] - 'A'];
        std::size_t i = 1;
        if (s[i] == '#') ++semitone, ++i;
        else if (s[i] == 'b') --semitone, ++i;
        bool negative = false;
        if (i < s.size() && s[i] == '-') negative = true, ++i;
        if (i >= s.size() || s.size() - i > 1 || s[i] < '0' || s[i] > '9') bad(it->dump());
        const int octave = (negative ? -1 : 1) * (s[i] - '0');
        const int midi = 12 * (octave + 1) + semitone;
        if (midi < 0 || midi > 127) bad(it->dump());
        return midi;
    }

private:
    const std::string& file_;
};

double midiToHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Spreads one seed into a different, well-mixed noise seed per voice.
uint32_t voiceSeed(uint32_t seed, uint32_t index) {
    uint64_t z = (uint64_t(seed) << 32 | index) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const uint32_t s = static_cast<uint32_t>(z ^ (z >> 32));
    return s ? s : 0x6D2B79F5u; // xorshift must not start at 0
}

void readVoices(const Reader& r, const json& def, std::vector<SoundVoice>& voices) {
    if (!def.contains("voices")) return;
    const json& list = r.array(def, "", "voices", "voices");
    if (list.size() > kMaxSoundVoices)
        r.fail("/voices", fmt::format("{} voices (at most {} in one sound)", list.size(), kMaxSoundVoices));
    for (std::size_t i = 0; i < list.size(); ++i) voices.push_back(r.voice(list[i], child("/voices", i)));
}

Instruments readInstruments(const Reader& r, const json& def) {
    Instruments instruments;
    auto it = def.find("instruments");
    if (it == def.end()) return instruments;
    r.requireObject(*it, "/instruments", "instruments by name");
    for (auto in = it->begin(); in != it->end(); ++in)
        instruments[in.key()] = r.instrument(in.value(), child("/instruments", in.key()));
    return instruments;
}

// Turns each note of each pass into a voice; gives the span of all the passes.
std::optional<double> readSequence(const Reader& r, const json& def, const Instruments& instruments,
                                   std::vector<SoundVoice>& voices) {
    auto it = def.find("sequence");
    if (it == def.end()) return std::nullopt;
    const std::string sp = "/sequence";
    const json& seq = *it;
    r.requireObject(seq, sp, "a sequence");
    r.allowKeys(seq, sp, {"bpm", "beats", "loops", "notes"}, "a sequence");
    const double bpm = r.number(seq, sp, "bpm", std::nullopt, Range{10, 600, false, ""});
    const double beats = r.number(seq, sp, "beats", std::nullopt, Range{0, 10000, true, ""});
    const auto loops = r.integer(seq, sp, "loops", 1, 1, 1000);
    const double beat = 60.0 / bpm;
    const double span = loops * beats * beat;
    if (span > kMaxSoundSeconds)
        r.fail(sp, fmt::format("the sequence lasts {} s (at most {} s)", span, kMaxSoundSeconds));

    if (!seq.contains("notes")) r.fail(child(sp, "notes"), "missing (it is required)");
    const json& notes = r.array(seq, sp, "notes", "notes");
    const std::size_t total = voices.size() + notes.size() * static_cast<std::size_t>(loops);
    if (total > kMaxSoundVoices)
        r.fail(child(sp, loops > 1 ? "loops" : "notes"),
               fmt::format("{} notes in {} passes make {} voices in all (at most {} in one sound)", notes.size(), loops,
                           total, kMaxSoundVoices));
    struct Note {
        double at, length, volume;
        int midi;
        const Instrument* instrument;
    };
    std::vector<Note> pass;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const json& n = notes[i];
        const std::string np = child(child(sp, "notes"), i);
        r.requireObject(n, np, "a note");
        r.allowKeys(n, np, {"at", "length", "note", "instrument", "volume"}, "a note");
        Note note{};
        note.at = r.number(n, np, "at", std::nullopt, Range{0, 10000, false, ""});
        if (note.at >= beats)
            r.fail(child(np, "at"), fmt::format("beat {} is past the end of the pass ({} beats)", note.at, beats));
        note.length = r.number(n, np, "length", std::nullopt, Range{0, 10000, true, ""});
        note.midi = r.note(n, np);
        note.volume = r.number(n, np, "volume", 1.0, kUnit);
        const json* name = r.string(n, np, "instrument");
        if (!name) r.fail(child(np, "instrument"), "missing (it is required)");
        auto found = instruments.find(name->get<std::string>());
        if (found == instruments.end()) {
            std::string known;
            for (const auto& [k, _] : instruments) known += fmt::format("{}{}", known.empty() ? "" : ", ", k);
            r.fail(child(np, "instrument"),
                   fmt::format("no instrument \"{}\" ({})", name->get<std::string>(),
                               known.empty() ? "there are no instruments" : "instruments: " + known));
        }
        note.instrument = &found->second;
        pass.push_back(note);
    }
    for (int64_t l = 0; l < loops; ++l)
        for (const Note& n : pass) {
            SoundVoice v;
            v.tone = n.instrument->tone;
            v.tone.volume *= n.volume;
            v.start = (l * beats + n.at) * beat;
            v.duration = n.length * beat;
            v.frequency = midiToHz(n.midi);
            v.slideTo = std::clamp(v.frequency * std::pow(2.0, n.instrument->slide / 12.0), 1.0, 20000.0);
            if (n.instrument->slide == 0) v.slideTo = v.frequency;
            voices.push_back(v);
        }
    return span;
}

// How long the clip is. A loop ends where its material repeats; its tails wrap round.
void settleLength(const Reader& r, const json& def, std::optional<double> sequenceSpan, SoundDefinition& d) {
    double heldUntil = 0;
    for (const SoundVoice& v : d.voices) {
        d.ringsUntil = std::max(d.ringsUntil, v.end());
        heldUntil = std::max(heldUntil, v.start + v.duration);
    }
    if (def.contains("length")) d.length = r.number(def, "", "length", std::nullopt, kPositiveSeconds);
    else if (sequenceSpan) d.length = d.loop ? *sequenceSpan : std::max(*sequenceSpan, d.ringsUntil);
    else d.length = d.loop ? heldUntil : d.ringsUntil;
    if (d.length > kMaxSoundSeconds)
        r.fail("", fmt::format("the sound lasts {} s (at most {} s)", d.length, kMaxSoundSeconds));
}

// Rendering costs what the voices ring for, added up; many long voices can
// each be in range and still add up to minutes of work.
void checkTotalWork(const Reader& r, const SoundDefinition& d, std::size_t ownVoices) {
    double ringing = 0, own = 0;
    for (std::size_t i = 0; i < d.voices.size(); ++i) {
        const double t = d.voices[i].end() - d.voices[i].start;
        ringing += t;
        if (i < ownVoices) own += t;
    }
    if (ringing > kMaxVoiceSeconds)
        r.fail(own > kMaxVoiceSeconds || ownVoices == d.voices.size() ? "/voices" : "/sequence",
               fmt::format("the voices ring for {:.0f} s in all (at most {} s in one sound)", ringing,
                           kMaxVoiceSeconds));
}

} // namespace

SoundDefinition readSoundDefinition(const json& def, const std::string& fileName) {
    const Reader r(fileName);
    r.requireObject(def, "", "a sound definition");
    r.allowKeys(def, "", {"volume", "loop", "length", "seed", "voices", "instruments", "sequence"},
                "a sound definition");

    SoundDefinition d;
    d.volume = r.number(def, "", "volume", 1.0, kUnit);
    d.loop = r.boolean(def, "", "loop", false);
    const auto seed = static_cast<uint32_t>(r.integer(def, "", "seed", 1, 0, UINT32_MAX));

    readVoices(r, def, d.voices);
    const std::size_t ownVoices = d.voices.size();
    const Instruments instruments = readInstruments(r, def);
    const std::optional<double> span = readSequence(r, def, instruments, d.voices);
    if (d.voices.empty()) r.fail("", "the sound has no voices and no sequence notes, so it would be silent");
    for (std::size_t i = 0; i < d.voices.size(); ++i) d.voices[i].seed = voiceSeed(seed, static_cast<uint32_t>(i));

    settleLength(r, def, span, d);
    checkTotalWork(r, d, ownVoices);
    return d;
}

} // namespace engine
