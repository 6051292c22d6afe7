// Language tables from fuzzed bytes: the reader never throws or crashes, and
// what it gives keeps the format's promises.
#include "game/localization/locale_table.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

bool trimmed(std::string_view s) {
    constexpr std::string_view kWhite = " \t\r\n\v\f";
    return s.empty() || (kWhite.find(s.front()) == std::string_view::npos && kWhite.find(s.back()) == std::string_view::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = MyGame::Localization::parseLocaleTable(text, "fuzz.txt");
    std::set<std::string> keys;
    int lastLine = 0;
    for (const auto& e : table.entries) {
        // Keys are unique, hold no cut character, and nothing keeps a line break or untrimmed ends.
        if (!keys.insert(e.key).second) std::abort();
        if (e.key.find_first_of("\t=\n") != std::string::npos || e.value.find('\n') != std::string::npos) std::abort();
        if (!trimmed(e.key) || !trimmed(e.value)) std::abort();
        if (!MyGame::Localization::isValidUtf8(e.key) || !MyGame::Localization::isValidUtf8(e.value)) std::abort();
        if (e.line <= lastLine) std::abort(); // line order
        lastLine = e.line;
    }
    for (const auto& w : table.warnings)
        if (w.line < 1 || w.message.rfind("fuzz.txt: line ", 0) != 0) std::abort();
    return 0;
}
