// The strict reader every loader shares: one message form per fault, with the
// file and the JSON path, and nothing that walks a hostile value unbounded.
#include "engine/data/json_reader.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;
using nlohmann::json;

namespace {

const std::string kFile = "sounds/test.json";

// Builds the deep inputs, for example repeat(129, "[") for one level more than the limit. A count
// of 0 gives an empty string.
std::string repeat(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct ParseCase {
    const char* name;
    std::string text;
    const char* says; // empty: parses
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

const ParseCase kParseCases[] = {
    {"huge number", R"({ "a": [1, 2, 1e309] })", "number overflow parsing '1e309'"},
    {"huge negative number", "-1e400", "number overflow"},
    {"deep arrays", repeat(129, "[") + repeat(129, "]"), "deeper than 128 levels"},
    {"deep objects", repeat(129, "{\"a\":") + "1" + repeat(129, "}"), "deeper than 128 levels"},
    {"very deep arrays", repeat(1000000, "["), "deeper than 128 levels"},
    {"deepest allowed", repeat(128, "[") + repeat(128, "]"), ""},
    {"syntax error", "{\n  \"a\": 1,\n}", "line 3, column 1"},
    {"empty", "", "not valid JSON"},
    {"bad utf8", "\"\xff\"", "not valid JSON"},
    {"trailing text", "{} x", "not valid JSON"},
};

class ParseJson : public ::testing::TestWithParam<ParseCase> {};

} // namespace

TEST_P(ParseJson, RefusesWhatWouldAbortOrOverflow) {
    const ParseCase& c = GetParam();
    // An empty fragment marks text that has to parse, so the error checks below don't apply.
    if (*c.says == '\0') {
        EXPECT_NO_THROW(parseJson(c.text, kFile));
        return;
    }
    try {
        parseJson(c.text, kFile);
        FAIL() << "parsed";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, kFile);
        const std::string msg = e.what();
        // rfind with position 0 tests for a prefix. A parse fault has no place in a document tree,
        // so the message shows the root path "/".
        EXPECT_EQ(msg.rfind(kFile + ": /: not valid JSON: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        // The JSON library starts its own messages with this tag, and it must be stripped before
        // the text is shown.
        EXPECT_EQ(msg.find("[json.exception"), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseJson, ::testing::ValuesIn(kParseCases), testing_support::ByName());

TEST(ParseJson, AFileThatCannotBeOpenedIsNamed) {
    try {
        // The message uses the second argument as the file name and doesn't show the path that was
        // tried.
        readJsonFile("/nonexistent/hadal/x.json", "scenes/X.json");
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "scenes/X.json: /: cannot open the file");
    }
}

TEST(NamingFile, TurnsAMissedLibraryExceptionIntoAnAssetError) {
    try {
        // Calling at() with a key on a number makes the library throw its own type error.
        // namingFile runs the callback and turns that into an AssetError carrying the file name,
        // with the root as path because the exact place isn't known.
        namingFile(kFile, [] { return json(1).at("x"); });
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, kFile);
        EXPECT_EQ(std::string(e.what()).rfind(kFile + ": /: unreadable value: ", 0), 0u) << e.what();
    }
}

TEST(DescribeJsonType, ShowsABoundedSummaryOfAnyValue) {
    json wide = json::array();
    for (int i = 0; i < 200000; ++i) wide.push_back(i);
    // Built in code, far deeper than any parsed value may be.
    json deep = json::array();
    json* innermost = &deep;
    // emplace_back returns the element just added, so the pointer moves one level down per turn.
    // Growing an inner array doesn't move the arrays around it, so the pointer stays valid.
    for (int i = 0; i < 100000; ++i) innermost = &innermost->emplace_back(json::array());
    json longKeys = json::object();
    longKeys[std::string(5000, 'k')] = std::string(5000, 'v');

    // The value is a reference so that wide and deep aren't copied; copying deep would recurse
    // through its 100000 levels. The temporaries in the list live as long as the array, since
    // brace initialization extends their lifetime.
    const struct {
        const char* name;
        const json& value;
        const char* shown;
    } cases[] = {
        {"number", json(2.5), "number 2.5"},
        {"string", json("ten"), "string \"ten\""},
        {"wide array", wide, "array [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11..."},
        {"deep array", deep, "array [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[..."},
        {"long key", longKeys, "object {\"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..."},
        {"long string", json(std::string(1000, 'x')), "string \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
        {"cut inside a character", json(repeat(50, "\xd0\xb6")), "string \"жжжжжжжжжжжжжжжжжж..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The summaries must match exactly, including the cut. For two-byte characters the cut
        // must fall between characters, so the message stays valid UTF-8.
        EXPECT_EQ(describeJsonType(c.value), c.shown);
    }
    // Leaving scope destroys `deep`, which must not recurse either.
}

TEST(JsonChild, EscapesKeysAsAPointer) {
    EXPECT_EQ(jsonChild("/states", "A"), "/states/A");
    // Follows the JSON Pointer escapes: "~" becomes "~0" and "/" becomes "~1", so "a/b~c" turns
    // into "a~1b~0c". An escaped key can't be mistaken for two path steps. An empty parent stands
    // for the root.
    EXPECT_EQ(jsonChild("", "a/b~c"), "/a~1b~0c");
    EXPECT_EQ(jsonChild("/tracks", std::size_t{3}), "/tracks/3");
}

namespace {

// Pairs a document with one read that must fail. The callback gets a reader at the root, and path
// is where the error should point.
struct ReadCase {
    const char* name;
    const char* json;
    std::function<void(const JsonReader&)> read;
    const char* path;
    const char* says;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// 1e39 is a valid double but above the largest float, about 3.4e38, so the narrowing needs a check
// of its own. 18446744073709551615 is the largest unsigned 64-bit value; converted to a signed
// type without a check it would turn into -1. The cases with limits around 1 and below 0 make sure
// that both bounds hold without 0 slipping through. Reading past the end of an array blames the
// array, "/a", because "/a/1" doesn't exist.
const ReadCase kReadCases[] = {
    {"unknown key", R"({"a": 1, "b": 2})", [](const JsonReader& r) { r.expectKeys({"a"}, "a voice"); }, "/b",
     "unknown key 'b' (a voice has a)"},
    {"missing", R"({"a": {}})", [](const JsonReader& r) { r.required("a").required("x"); }, "/a/x",
     "missing (it is required)"},
    {"not an object", R"([1])", [](const JsonReader& r) { r.member("a"); }, "", "expected an object, got array [1]"},
    {"wrong type", R"({"a": "x"})", [](const JsonReader& r) { r.numberOr("a", 1); }, "/a",
     "expected a number, got string \"x\""},
    {"float too big", R"({"a": 1e39})", [](const JsonReader& r) { r.floatOr("a", 1); }, "/a", "1e+39 is out of range"},
    {"int not whole", R"({"a": 1.5})", [](const JsonReader& r) { r.intOr("a", 1); }, "/a",
     "expected an integer, got number 1.5"},
    {"int range", R"({"a": [0, 7]})", [](const JsonReader& r) { r.required("a")[1].asInt(0, 5); }, "/a/1",
     "7 is out of range (expected 0 to 5)"},
    {"unsigned range", R"({"a": 18446744073709551615})", [](const JsonReader& r) { r.intOr("a", 0); }, "/a",
     "18446744073709551615 is out of range"},
    {"zero below range", R"({"a": 0})", [](const JsonReader& r) { r.intOr("a", 1, 1, 5); }, "/a",
     "0 is out of range (expected 1 to 5)"},
    {"negative-only range", R"({"a": 3})", [](const JsonReader& r) { r.intOr("a", -1, -5, -1); }, "/a",
     "3 is out of range (expected -5 to -1)"},
    {"number range", R"({"a": -0.5})", [](const JsonReader& r) { r.numberOr("a", 0, 0, 1); }, "/a",
     "-0.5 is out of range (expected 0 to 1)"},
    {"element past the end", R"({"a": [1]})", [](const JsonReader& r) { r.required("a")[1]; }, "/a",
     "expected at least 2 elements, got array [1]"},
    {"list element type", R"({"a": [true, 2]})",
     [](const JsonReader& r) { r.required("a").forEachElement([](std::size_t, const JsonReader& e) { e.asBool(); }); },
     "/a/1", "expected true or false, got number 2"},
    {"member type", R"({"m": {"k/1": null}})",
     [](const JsonReader& r) { r.required("m").forEachMember([](const std::string&, const JsonReader& e) { e.asString(); }); },
     "/m/k~11", "expected a string, got null"},
};

class JsonReaderErrors : public ::testing::TestWithParam<ReadCase> {};

} // namespace

TEST_P(JsonReaderErrors, NameTheFileAndPathInOneForm) {
    const ReadCase& c = GetParam();
    // Parsing happens outside the try block, so a broken case text fails the test instead of
    // passing for the expected read error.
    const json doc = parseJson(c.json, kFile);
    try {
        c.read(JsonReader(doc, kFile));
        FAIL() << "read without an error";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, kFile);
        // For a fault at the root the stored path is empty, although messages print it as "/".
        EXPECT_EQ(e.path, c.path);
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonReaderErrors, ::testing::ValuesIn(kReadCases), testing_support::ByName());

TEST(JsonReader, ReadsPresentValuesAndDefaultsForAbsentOnes) {
    const json doc = parseJson(R"({"n": 2.5, "i": 7, "s": "x", "b": true, "l": [1, 2]})", kFile);
    const JsonReader r(doc, kFile);
    // All five keys are listed, so this passes without an error. The description used for messages
    // can be left out.
    r.expectKeys({"n", "i", "s", "b", "l"});
    EXPECT_DOUBLE_EQ(r.numberOr("n", 0), 2.5);
    EXPECT_DOUBLE_EQ(r.numberOr("i", 0), 7); // an integer is a number too
    EXPECT_EQ(r.intOr("i", 0, 0, 10), 7);
    EXPECT_EQ(r.stringOr("s", "y"), "x");
    EXPECT_TRUE(r.boolOr("b", false));
    EXPECT_EQ(r.required("l").size(), 2u);
    EXPECT_EQ(r.required("l")[1].asInt(), 2);
    EXPECT_EQ(r.required("l")[1].path(), "/l/1");
    // An absent key gives the default as it stands. A present key of the wrong type is an error
    // and doesn't fall back to it.
    EXPECT_FLOAT_EQ(r.floatOr("absent", 0.5f), 0.5f);
    EXPECT_EQ(r.stringOr("absent", "d"), "d");
    EXPECT_EQ(r.intOr("absent", -3), -3);
    EXPECT_FALSE(r.has("absent"));
    // member() gives an empty optional for an absent key, where required() would throw.
    EXPECT_FALSE(r.member("absent").has_value());
}
