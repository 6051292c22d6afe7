/*
 * Turns the text of a language table into entries and warnings in one pass: the text is split into
 * lines, and each line is checked as UTF-8, cut at its first separator, trimmed and compared with
 * the keys already kept. The helpers pass views into the caller's text, and only what lands in the
 * result is copied. A bad line costs only itself, so the rest of the table still loads.
 */
#include "game/localization/locale_table.hpp"

#include <fmt/format.h>

#include <map>

namespace MyGame::Localization {

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string_view trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kWhiteSpace);
    // With nothing but white space, `first` is npos, and substr would throw on it.
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(kWhiteSpace);
    return s.substr(first, last - first + 1);
}

// Calls f(line, number) for every line, separators removed, empty ones included.
template <class F>
void forEachLine(std::string_view text, F&& f) {
    int number = 1;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t sepLength = 0;
        if (text.compare(i, 2, "\r\n") == 0 || text.compare(i, 2, "\n\r") == 0) sepLength = 2;
        else if (text[i] == '\n') sepLength = 1;
        if (sepLength == 0) {
            ++i;
            continue;
        }
        f(text.substr(start, i - start), number++);
        i += sepLength;
        start = i;
    }
    // A last line without a separator still counts; a text that ends in a separator gets no extra
    // empty line.
    if (start < text.size()) f(text.substr(start), number);
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uint32_t cp = 0;
        // The smallest code point that needs this many bytes: C0 80 decodes to 0, below 0x80, and
        // is refused as overlong.
        uint32_t least = 0;
        if ((b & 0xE0) == 0xC0) more = 1, cp = b & 0x1F, least = 0x80;
        else if ((b & 0xF0) == 0xE0) more = 2, cp = b & 0x0F, least = 0x800;
        else if ((b & 0xF8) == 0xF0) more = 3, cp = b & 0x07, least = 0x10000;
        else return false;
        // n - i includes the lead byte, so it must exceed `more` before the loop may read the
        // bytes that follow.
        if (n - i <= static_cast<size_t>(more)) return false;
        for (int k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

LocaleTable parseLocaleTable(std::string_view text, std::string_view fileName) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

    LocaleTable table;
    std::map<std::string, int, std::less<>> firstLine; // key -> line of its kept entry
    forEachLine(text, [&](std::string_view line, int number) {
        if (line.empty()) return;
        if (!isValidUtf8(line)) {
            table.warnings.push_back({number, fmt::format("{}: line {}: not valid UTF-8; the line is skipped", fileName, number)});
            return;
        }
        // "a=b=c" gives the key "a" and the value "b=c".
        const size_t cut = line.find_first_of("\t=");
        if (cut == std::string_view::npos) return; // a heading or a note
        const std::string_view key = trim(line.substr(0, cut));
        const std::string_view value = trim(line.substr(cut + 1));
        // try_emplace leaves an existing key alone, so at->second is still the line of the kept
        // entry, which the warning names.
        const auto [at, added] = firstLine.try_emplace(std::string(key), number);
        if (!added) {
            table.warnings.push_back({number, fmt::format("{}: line {}: key '{}' repeats line {}; the first value is kept",
                                                          fileName, number, key, at->second)});
            return;
        }
        table.entries.push_back({std::string(key), std::string(value), number});
    });
    return table;
}

} // namespace MyGame::Localization
