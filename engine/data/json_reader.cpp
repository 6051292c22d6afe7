/*
 * Turns JSON text into a document and gives checked access to its values, reporting faults as
 * AssetErrors that carry the file name and usually a JSON path. Text enters through parseJson,
 * which caps nesting before anything recursive walks the result. A JsonReader then points at one
 * value; stepping to a member or element makes a new reader with a longer path, and the
 * conversions check the type before asking the library for the value. Readers share the document
 * by pointer, so it has to stay alive and in place while they are used.
 */
#include "engine/data/json_reader.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

using nlohmann::json;

// The library's own messages start with "[json.exception.parse_error.101] ";
// the file and the fault are what a designer needs.
std::string withoutLibraryPrefix(const char* what) {
    std::string s = what;
    if (!s.empty() && s[0] == '[') {
        const std::size_t end = s.find("] ");
        // Drops the bracket and the space after it; a message without "] " is kept whole.
        if (end != std::string::npos) s.erase(0, end + 2);
    }
    return s;
}

// Thrown out of the parser callback. It is not a json::exception, so parseJson can tell it from a
// syntax error and word it separately.
struct TooDeep {};

// A stopping mark, not a hard limit: summarise may run past it, and describeJsonType then uses the
// excess as its sign that the text must be cut.
constexpr std::size_t kShownChars = 40;

// Appends at most about kShownChars of j's text; stops walking as soon as that is reached.
void summarise(const json& j, std::string& out) {
    // out is shared by the whole recursion, so this stops nested levels too. Brackets may stay
    // unclosed then, which does no harm because describeJsonType cuts off the tail.
    if (out.size() > kShownChars) return;
    switch (j.type()) {
    case json::value_t::string: {
        const std::string& s = j.get_ref<const std::string&>();
        // One byte more than the limit, so a long string is still seen as too long later. For 100
        // ASCII characters n is 41, the quoted text with its dots is 46, and describeJsonType
        // trims that to 40.
        std::size_t n = std::min(s.size(), kShownChars + 1);
        while (n < s.size() && n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n; // whole UTF-8 characters
        // Strings built in code may hold invalid UTF-8, on which a plain dump throws; replace
        // substitutes a marker character, so describing a bad value cannot itself fail that way.
        out += json(s.substr(0, n)).dump(-1, ' ', false, json::error_handler_t::replace);
        // The dump ends in a closing quote, and the dots go in just before it.
        if (n < s.size()) out.insert(out.size() - 1, "...");
        return;
    }
    case json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& e : j) {
            if (out.size() > kShownChars) return;
            if (!first) out += ", ";
            first = false;
            summarise(e, out);
        }
        out += ']';
        return;
    }
    case json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (out.size() > kShownChars) return;
            if (!first) out += ", ";
            first = false;
            out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace);
            out += ": ";
            summarise(it.value(), out);
        }
        out += '}';
        return;
    }
    case json::value_t::discarded: out += "(discarded)"; return;
    default: out += j.dump(); return; // null, booleans and numbers are short
    }
}

std::string keyList(std::initializer_list<std::string_view> keys) {
    std::string list;
    for (std::string_view k : keys) {
        if (!list.empty()) list += ", ";
        list += k;
    }
    return list;
}

} // namespace

json parseJson(std::string_view text, const std::string& file) {
    // Refuses a container opening below kMaxJsonDepth others; the parser itself
    // keeps its own stack on the heap, so nothing recursive has run yet.
    const json::parser_callback_t limitDepth = [](int depth, json::parse_event_t event, json&) {
        // The outermost container reports depth 0, so with a limit of 128 the depths 0 to 127 pass
        // and the 129th nested container is refused.
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw TooDeep{};
        // Keeps the value; returning false would silently drop it from the document.
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), limitDepth);
    } catch (const TooDeep&) {
        throw AssetError(file, "", fmt::format("not valid JSON: arrays and objects nest deeper than {} levels", kMaxJsonDepth));
    } catch (const json::exception& e) {
        // The JSON path stays empty because there is no document yet to point into.
        throw AssetError(file, "", "not valid JSON: " + withoutLibraryPrefix(e.what()));
    }
}

// Returns the error instead of throwing it, so the caller writes the throw. The path is empty: at
// this point only the file is known.
AssetError jsonLibraryError(const std::string& file, const json::exception& e) {
    return AssetError(file, "", "unreadable value: " + withoutLibraryPrefix(e.what()));
}

json readJsonFile(const std::filesystem::path& file, const std::string& displayName) {
    // Binary mode hands the parser the bytes as stored, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(displayName, "", "cannot open the file");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw AssetError(displayName, "", "cannot read the file");
    // An empty file gets this far and is then refused as a syntax error.
    return parseJson(text, displayName);
}

std::string describeJsonType(const json& j) {
    // Without this early return the result would read "null null", type name and text being the
    // same.
    if (j.is_null()) return "null";
    std::string shown;
    summarise(j, shown);
    if (shown.size() > kShownChars) {
        // 37 bytes plus three dots make 40. The loop below moves the cut back while it would fall
        // inside a UTF-8 character.
        std::size_t n = kShownChars - 3;
        while (n > 0 && (static_cast<unsigned char>(shown[n]) & 0xC0) == 0x80) --n;
        shown = shown.substr(0, n) + "...";
    }
    return std::string(j.type_name()) + " " + shown;
}

// '/' separates path steps and '~' starts an escape, so both are escaped within a key: "a/b" below
// "/x" gives "/x/a~1b", which cannot be mistaken for member b of a.
std::string jsonChild(const std::string& path, std::string_view key) {
    std::string out = path;
    out.reserve(path.size() + key.size() + 1);
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string jsonChild(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

void JsonReader::fail(const std::string& what) const { throw AssetError(file_, path_, what); }

void JsonReader::failType(std::string_view what) const {
    fail(fmt::format("expected {}, got {}", what, describeJsonType(*value_)));
}

void JsonReader::failUnknownKey(std::string_view key, std::string_view owner, std::string_view known) const {
    // Bypasses fail() because the error belongs at the path of the offending key, not at this
    // object's own path.
    throw AssetError(file_, jsonChild(path_, key),
                     fmt::format("unknown key '{}' ({} has {})", key, owner, known.empty() ? "no keys" : known));
}

bool JsonReader::asBool() const {
    // Checked first because get() on the wrong type throws the library's exception, which knows
    // neither file nor path. The other conversions follow the same order.
    if (!value_->is_boolean()) failType("true or false");
    return value_->get<bool>();
}

double JsonReader::asNumber() const {
    if (!value_->is_number()) failType("a number");
    // Integers are accepted too; beyond 2^53 they may be rounded here.
    const double v = value_->get<double>();
    // The parser refuses overflow, but a document built in code may hold anything.
    if (!std::isfinite(v)) fail(fmt::format("{} is not a finite number", v));
    return v;
}

double JsonReader::asNumber(double lo, double hi) const {
    const double v = asNumber();
    // Both bounds are allowed values. NaN would slip through these comparisons, but asNumber() has
    // already refused it.
    if (v < lo || v > hi) fail(fmt::format("{} is out of range (expected {} to {})", v, lo, hi));
    return v;
}

float JsonReader::asFloat() const {
    // The range is checked while the value is still a double, since casting one outside float's
    // range is undefined: 1e39 fails here instead of reaching the cast.
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(asNumber(-limit, limit));
}

int64_t JsonReader::asInt(int64_t lo, int64_t hi) const {
    // Goes by how the number is stored, not by its value: 3.0 is a floating-point number and is
    // refused.
    if (!value_->is_number_integer()) failType("an integer");
    // Non-negative integers are stored unsigned; beyond int64 they are out of any range here.
    if (value_->is_number_unsigned() && value_->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        fail(fmt::format("{} is out of range (expected {} to {})", value_->get<uint64_t>(), lo, hi));
    // Exact thanks to the check above; otherwise 18446744073709551615 would turn into -1 and could
    // pass the range test.
    const int64_t v = value_->get<int64_t>();
    if (v < lo || v > hi) fail(fmt::format("{} is out of range (expected {} to {})", v, lo, hi));
    return v;
}

std::string JsonReader::asString() const {
    if (!value_->is_string()) failType("a string");
    return value_->get<std::string>();
}

const JsonReader& JsonReader::expectObject(std::string_view what) const {
    if (!value_->is_object()) failType(what);
    return *this;
}

void JsonReader::expectKeys(std::initializer_list<std::string_view> keys, std::string_view what) const {
    // Needed before the loop: null has nothing to iterate and would pass as an object with no
    // unknown keys.
    expectObject();
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || it.key() == k;
        // Stops at the first unknown key. Absent keys are not noticed here; required() reports
        // those.
        if (!known) failUnknownKey(it.key(), what, keyList(keys));
    }
}

// Keys go in as strings: releases of the library before 3.11 take no string_view.
bool JsonReader::has(std::string_view key) const { return value_->is_object() && value_->contains(std::string(key)); }

std::optional<JsonReader> JsonReader::member(std::string_view key) const {
    expectObject();
    auto it = value_->find(std::string(key));
    // Only an absent key gives none. A member written as null still gets a reader, so boolOr and
    // its siblings fail on it rather than use the fallback.
    if (it == value_->end()) return std::nullopt;
    return JsonReader(*it, file_, jsonChild(path_, key));
}

JsonReader JsonReader::required(std::string_view key) const {
    if (auto m = member(key)) return *std::move(m);
    throw AssetError(file_, jsonChild(path_, key), "missing (it is required)");
}

bool JsonReader::boolOr(std::string_view key, bool fallback) const {
    auto m = member(key);
    return m ? m->asBool() : fallback;
}

double JsonReader::numberOr(std::string_view key, double fallback) const {
    auto m = member(key);
    return m ? m->asNumber() : fallback;
}

// The range applies to a value from the document only; the fallback is returned unchecked and may
// lie outside it. intOr does the same.
double JsonReader::numberOr(std::string_view key, double fallback, double lo, double hi) const {
    auto m = member(key);
    return m ? m->asNumber(lo, hi) : fallback;
}

float JsonReader::floatOr(std::string_view key, float fallback) const {
    auto m = member(key);
    return m ? m->asFloat() : fallback;
}

int64_t JsonReader::intOr(std::string_view key, int64_t fallback, int64_t lo, int64_t hi) const {
    auto m = member(key);
    return m ? m->asInt(lo, hi) : fallback;
}

std::string JsonReader::stringOr(std::string_view key, std::string fallback) const {
    auto m = member(key);
    return m ? m->asString() : std::move(fallback);
}

const JsonReader& JsonReader::expectArray(std::string_view what) const {
    if (!value_->is_array()) failType(what);
    return *this;
}

JsonReader JsonReader::operator[](std::size_t i) const {
    expectArray();
    // The library does not check the index on a const array, so this must come first. Index 2 of
    // [1, 2] reports "expected at least 3 elements, got array [1,2]" with the list's own spacing.
    if (i >= value_->size()) fail(fmt::format("expected at least {} elements, got {}", i + 1, describeJsonType(*value_)));
    return JsonReader((*value_)[i], file_, jsonChild(path_, i));
}

} // namespace engine
