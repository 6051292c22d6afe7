#pragma once
// The one strict reader behind every JSON asset (scenes, templates, animation
// controllers and clips, sound definitions, build.json).
//
//   const nlohmann::json doc = parseJson(text, "animations/fish.json");
//   const JsonReader r(doc, "animations/fish.json");
//   r.expectKeys({"length", "loop"}, "a clip");
//   const double length = r.required("length").asNumber(0, 3600);
//   const bool loop = r.boolOr("loop", false);
//
// Every failure is an AssetError "file: /json/path: what" in one wording per
// kind of fault:
//   wrong type    "expected a number, got string \"ten\""
//   unknown key   "unknown key 'colour' (a clip has length, loop)"
//   missing       "missing (it is required)"   (the path names the member)
//   out of range  "3000000000 is out of range (expected -2147483648 to 2147483647)"
#include "engine/data/asset_error.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Arrays and objects may nest this deep; deeper input is refused while parsing,
// before anything recursive (dump, copy, loaders) can walk it.
inline constexpr int kMaxJsonDepth = 128;

// Parses text; a syntax error (with line and column), a number too large for
// a double, or nesting deeper than kMaxJsonDepth is an AssetError naming `file`.
// No exception of the JSON library leaves this function.
nlohmann::json parseJson(std::string_view text, const std::string& file);

// Reads and parses a file on disk; `displayName` names it in messages.
nlohmann::json readJsonFile(const std::filesystem::path& file, const std::string& displayName);

// An exception of the JSON library as an AssetError naming `file`.
AssetError jsonLibraryError(const std::string& file, const nlohmann::json::exception& e);

// Runs a loader over a parsed document; an exception of the JSON library that
// a check missed still becomes an AssetError naming `file`.
template <class F>
auto namingFile(const std::string& file, F&& load) -> decltype(load()) {
    try {
        return load();
    } catch (const nlohmann::json::exception& e) {
        throw jsonLibraryError(file, e);
    }
}

// A short description of a value for messages: its type and the start of its
// text, e.g. `string "ten"`, `array [1, 2, 3]`. Never longer than about 50
// characters and never walks more of the value than it shows.
std::string describeJsonType(const nlohmann::json& j);

// The JSON path of a member or element below `path`, escaped as a JSON Pointer.
std::string jsonChild(const std::string& path, std::string_view key);
std::string jsonChild(const std::string& path, std::size_t index);

// A value inside a parsed document, with the file and the JSON path that name
// it in messages. Cheap to make; the document must outlive it.
class JsonReader {
public:
    JsonReader(const nlohmann::json& value, std::string file, std::string path = "")
        : value_(&value), file_(std::move(file)), path_(std::move(path)) {}
    // A reader only points into its document: keep the document in a variable.
    JsonReader(nlohmann::json&&, std::string, std::string = "") = delete;

    const nlohmann::json& json() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

    // Throws AssetError(file, path, what).
    [[noreturn]] void fail(const std::string& what) const;
    // "expected <what>, got <describeJsonType>".
    [[noreturn]] void failType(std::string_view what) const;
    // "unknown key '<key>' (<owner> has <known>)", at the member's path.
    [[noreturn]] void failUnknownKey(std::string_view key, std::string_view owner, std::string_view known) const;

    bool isNull() const { return value_->is_null(); }
    bool isBool() const { return value_->is_boolean(); }
    bool isNumber() const { return value_->is_number(); }
    bool isString() const { return value_->is_string(); }
    bool isArray() const { return value_->is_array(); }
    bool isObject() const { return value_->is_object(); }

    // This value as a given type; the wrong type fails.
    bool asBool() const;
    double asNumber() const;
    double asNumber(double lo, double hi) const;
    float asFloat() const; // any number that fits in a float
    int64_t asInt(int64_t lo = std::numeric_limits<int64_t>::min(),
                  int64_t hi = std::numeric_limits<int64_t>::max()) const; // whole numbers only
    std::string asString() const;

    // Objects. `what` names the object in messages ("a clip").
    const JsonReader& expectObject(std::string_view what = "an object") const;
    // Fails unless this is an object whose every key is one of `keys`.
    void expectKeys(std::initializer_list<std::string_view> keys, std::string_view what = "this object") const;
    bool has(std::string_view key) const;
    // The member, or none when it is absent; fails when this is not an object.
    std::optional<JsonReader> member(std::string_view key) const;
    // The member; an absent one fails at its own path.
    JsonReader required(std::string_view key) const;
    // Calls f(key, reader) for each member in file order.
    template <class F>
    void forEachMember(F&& f) const {
        expectObject();
        for (auto it = value_->begin(); it != value_->end(); ++it)
            f(it.key(), JsonReader(it.value(), file_, jsonChild(path_, it.key())));
    }

    // Optional members with defaults.
    bool boolOr(std::string_view key, bool fallback) const;
    double numberOr(std::string_view key, double fallback) const;
    double numberOr(std::string_view key, double fallback, double lo, double hi) const;
    float floatOr(std::string_view key, float fallback) const;
    int64_t intOr(std::string_view key, int64_t fallback, int64_t lo = std::numeric_limits<int64_t>::min(),
                  int64_t hi = std::numeric_limits<int64_t>::max()) const;
    std::string stringOr(std::string_view key, std::string fallback) const;

    // Arrays. `what` names the list in messages ("a list of tracks").
    const JsonReader& expectArray(std::string_view what = "a list") const;
    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const { return value_->is_structured() ? value_->size() : 0; }
    // Element i of an array (fails when this is not an array or i is past its end).
    JsonReader operator[](std::size_t i) const;
    // Calls f(index, reader) for each element.
    template <class F>
    void forEachElement(F&& f) const {
        expectArray();
        for (std::size_t i = 0; i < value_->size(); ++i) f(i, JsonReader((*value_)[i], file_, jsonChild(path_, i)));
    }

private:
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

} // namespace engine
