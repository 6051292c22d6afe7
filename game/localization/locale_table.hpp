#pragma once
// The text format of a language table: one "key = value" (or "key<TAB>value")
// a line.
//
// - Lines end at "\r\n", "\n\r" or "\n", tried in that order at each place; a
//   lone "\r" stays inside its line.
// - Empty lines are dropped; a line with no tab and no "=" (a heading) adds nothing.
// - A line is cut at its first tab or "="; later ones belong to the value.
//   Key and value are trimmed of white space at both ends.
// - The two characters "\n" stay as they are in the value; the text label
//   turns them into a line break when it shows it.
//
// Mends, each reported as a warning with the file and the line:
// - a repeated key keeps its first value;
// - a line that is not valid UTF-8 is skipped;
// - a leading UTF-8 byte-order mark is dropped (not reported), so the first key matches.
#include <string>
#include <string_view>
#include <vector>

namespace MyGame::Localization {

struct TableEntry {
    std::string key;
    std::string value;
    int line = 0; // 1-based, counting every line of the file
};

struct TableWarning {
    int line = 0;
    std::string message; // "<file>: line <n>: ..."
};

struct LocaleTable {
    std::vector<TableEntry> entries; // in line order, keys unique
    std::vector<TableWarning> warnings;
};

// Reads a table; `fileName` only names it in the warnings. Never throws on content.
LocaleTable parseLocaleTable(std::string_view text, std::string_view fileName);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

} // namespace MyGame::Localization
