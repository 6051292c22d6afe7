// The language table's text format, as one table of cases: each gives the
// text of a file and the entries (in line order) and warnings it must yield.
#include "game/localization/locale_table.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using MyGame::Localization::parseLocaleTable;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

struct FormatCase {
    const char* name;
    // Escapes such as \r and \n are real control characters here, except in the raw string of the
    // backslash row, where the backslash and the n are two characters.
    std::string text;
    Entries entries;
    std::vector<std::string> warnings; // exact, in order
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

const FormatCase kCases[] = {
    {"CRLF", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}, {}},
    {"LFCR", "a=1\n\rb=2\n\r", {{"a", "1"}, {"b", "2"}}, {}},
    {"LF", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}, {}},
    {"a lone CR stays in its line", "a=1\rb=2\nc=3", {{"a", "1\rb=2"}, {"c", "3"}}, {}},
    {"mixed separators", "a=1\r\n\n\rb=2\n\n\r\nc=3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {}},
    {"empty lines change nothing", "\n\na=1\n\n\n\r\nb=2\n\n", {{"a", "1"}, {"b", "2"}}, {}},
    {"nothing but separators", "\r\n\n\r\n", {}, {}},
    {"an empty file", "", {}, {}},
    {"a tab cuts", "a\tb", {{"a", "b"}}, {}},
    {"the first tab or equals sign cuts", "a\tb=c\nd=e\tf", {{"a", "b=c"}, {"d", "e\tf"}}, {}},
    {"a second equals sign belongs to the value", "title = Hello = World", {{"title", "Hello = World"}}, {}},
    {"key and value are trimmed", "  menu.play   =  \t Play now  \t\v", {{"menu.play", "Play now"}}, {}},
    {"key or value may be empty", "=only value\nempty=\n  =  ", {{"", "only value"}, {"empty", ""}},
     {"T.txt: line 3: key '' repeats line 1; the first value is kept"}},
    {"headings and notes add nothing", "[menu]\nmenu.play = Play\n# the shop\nshop.title\tShop",
     {{"menu.play", "Play"}, {"shop.title", "Shop"}}, {}},
    {"backslash n stays in the value", R"(a = one\ntwo)", {{"a", R"(one\ntwo)"}}, {}},
    {"Cyrillic text", "menu.play = \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C",
     {{"menu.play", "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C"}}, {}},
    {"a leading byte-order mark is dropped", "\xEF\xBB\xBFmenu.play=Play\r\nmenu.shop=Garage",
     {{"menu.play", "Play"}, {"menu.shop", "Garage"}}, {}},
    {"a repeated key keeps the first", "a=1\nb=2\n\na=3\n[x]\nb = 4",
     {{"a", "1"}, {"b", "2"}},
     {"T.txt: line 4: key 'a' repeats line 1; the first value is kept",
      "T.txt: line 6: key 'b' repeats line 2; the first value is kept"}},
    {"line numbers count every separator", "a=1\r\n\n\rb=2\rx\n\na=3", {{"a", "1"}, {"b", "2\rx"}},
     {"T.txt: line 5: key 'a' repeats line 1; the first value is kept"}},
    {"lines that are not UTF-8 are skipped",
     "a=1\nb=\xC3\x28\nc=\xE2\x82\n\xED\xA0\x80=surrogate\nd=\xC0\xAF\ne=\xF4\x90\x80\x80\nf=\xFF\ng=7",
     {{"a", "1"}, {"g", "7"}},
     {"T.txt: line 2: not valid UTF-8; the line is skipped", "T.txt: line 3: not valid UTF-8; the line is skipped",
      "T.txt: line 4: not valid UTF-8; the line is skipped", "T.txt: line 5: not valid UTF-8; the line is skipped",
      "T.txt: line 6: not valid UTF-8; the line is skipped", "T.txt: line 7: not valid UTF-8; the line is skipped"}},
    {"a skipped line does not claim its key", "a=\xC3\nA=x\na=2", {{"A", "x"}, {"a", "2"}},
     {"T.txt: line 1: not valid UTF-8; the line is skipped"}},
};

} // namespace

class LocaleTableFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LocaleTableFormat, GivesTheEntriesInLineOrderAndNamesEachMend) {
    const FormatCase& c = GetParam();
    // "T.txt" is the name the parser puts in front of each warning, which is why the expected
    // messages begin with it.
    const auto table = parseLocaleTable(c.text, "T.txt");
    Entries entries;
    // Copied into plain pairs so that one comparison covers keys, values, their number and their
    // order. A dropped, extra or swapped entry fails the case.
    for (const auto& e : table.entries) entries.emplace_back(e.key, e.value);
    EXPECT_EQ(entries, c.entries);
    std::vector<std::string> warnings;
    // Only the message of a warning is compared, again with order and number, so a case with an
    // empty list also proves that nothing was reported.
    for (const auto& w : table.warnings) warnings.push_back(w.message);
    EXPECT_EQ(warnings, c.warnings);
}

// GoogleTest allows only letters, digits and underscores in test names and wants them unique.
// These case names hold spaces, so ByName has to convert them, and a new name must still differ
// from the others after that.
INSTANTIATE_TEST_SUITE_P(LocaleTable, LocaleTableFormat, ::testing::ValuesIn(kCases), testing_support::ByName());
