/*
 * Resolves asset names to real paths under one root and reads them, and separately turns the
 * environment's locale settings into an English language name. readText() and exists() both go
 * through resolve(), so the containment test lives in one place and compares link-free paths with
 * root_. Refusals and filesystem errors in lookups come back as an empty result or false. The
 * language half shares no state with the class: deviceLanguage() picks a locale string and
 * languageFromLocale() maps it.
 */
#include "engine/services/resources.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Drops a trailing separator ("a/b/" has an empty last element) so element
// counts compare.
fs::path withoutTrailingSeparator(fs::path p) {
    // The filesystem root "/" has no relative part, so it is kept; "a/b/" becomes "a/b".
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
}

// Element-wise, so "/x/assets2" is not taken to be inside "/x/assets".
bool strictlyInside(const fs::path& p, const fs::path& folder) {
    auto a = p.begin();
    for (auto b = folder.begin(); b != folder.end(); ++a, ++b)
        if (a == p.end() || *a != *b) return false;
    // Equal paths leave no element over, so a name like "sub/..", which folds back to the root, is
    // refused too.
    return a != p.end();
}

} // namespace

Resources::Resources(fs::path assetsRoot) {
    std::error_code ec;
    fs::path absolute = fs::absolute(assetsRoot, ec);
    // If the absolute form cannot be worked out, carry on with the path as given.
    if (ec) absolute = assetsRoot;
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    // root_ has to be in the same form as the paths resolve() builds, links followed and no
    // trailing separator, or the element-wise comparison would refuse names that are inside.
    root_ = withoutTrailingSeparator(ec ? absolute.lexically_normal() : canonical);
}

std::optional<fs::path> Resources::resolve(std::string_view relative) const {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    const fs::path rel{std::string(relative)};
    // Joining an absolute name with the / operator would replace root_ instead of extending it.
    if (rel.has_root_path()) return std::nullopt;
    std::error_code ec;
    // Follows every link in the part that exists, then folds "..": what is
    // left is where the name really points.
    fs::path full = fs::weakly_canonical(root_ / rel, ec);
    if (ec) return std::nullopt;
    full = withoutTrailingSeparator(full);
    if (!strictlyInside(full, root_)) return std::nullopt;
    return full;
}

std::optional<std::string> Resources::readText(std::string_view relative) const {
    auto path = resolve(relative);
    std::error_code ec;
    // resolve() also accepts folders and names that do not exist, so those are turned away here.
    if (!path || !fs::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

bool Resources::exists(std::string_view relative) const {
    auto path = resolve(relative);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

std::string languageFromLocale(std::string_view locale) {
    // The language is the part before the territory, codeset or modifier.
    const size_t end = locale.find_first_of("_.@-");
    // With no separator, end is npos and the whole name is taken; "pt-BR" gives end 2 and the code
    // "pt".
    std::string code(locale.substr(0, end));
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"},    {"ru", "Russian"},   {"de", "German"},     {"fr", "French"},   {"es", "Spanish"},
        {"it", "Italian"},    {"pt", "Portuguese"}, {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"pl", "Polish"},
        {"nl", "Dutch"},      {"sv", "Swedish"},   {"no", "Norwegian"},  {"nb", "Norwegian"}, {"da", "Danish"},
        {"fi", "Finnish"},    {"cs", "Czech"},     {"sk", "Slovak"},     {"hu", "Hungarian"}, {"ro", "Romanian"},
        {"bg", "Bulgarian"},  {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
        {"sh", "SerboCroatian"}, {"el", "Greek"},  {"tr", "Turkish"},
        {"ar", "Arabic"},     {"he", "Hebrew"},    {"iw", "Hebrew"},     {"ja", "Japanese"}, {"ko", "Korean"},
        {"vi", "Vietnamese"}, {"th", "Thai"},      {"id", "Indonesian"}, {"lt", "Lithuanian"}, {"lv", "Latvian"},
        {"et", "Estonian"},   {"sl", "Slovenian"}, {"ca", "Catalan"},    {"eu", "Basque"},   {"af", "Afrikaans"},
        {"is", "Icelandic"},  {"fo", "Faroese"},
    };
    if (code == "zh") {
        // Mainland and Singapore write simplified characters; Taiwan, Hong Kong and Macau traditional.
        std::string rest(locale.substr(end == std::string_view::npos ? locale.size() : end));
        // Upper-casing lets "zh-Hant" and "zh_tw" match the upper-case parts tested below.
        for (char& c : rest)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const auto has = [&](const char* part) { return rest.find(part) != std::string::npos; };
        // The simplified test comes first, so "zh-Hans-HK" is simplified despite its territory.
        if (has("HANS") || has("_CN") || has("-CN") || has("_SG") || has("-SG")) return "ChineseSimplified";
        if (has("HANT") || has("_TW") || has("-TW") || has("_HK") || has("-HK") || has("_MO") || has("-MO"))
            return "ChineseTraditional";
        // A bare "zh", or one with an unlisted territory, does not say which script.
        return "Chinese";
    }
    for (const auto& [c, name] : kNames)
        if (code == c) return name;
    return "Unknown";
}

std::string deviceLanguage() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    std::string locale = env("LC_ALL");
    if (locale.empty()) locale = env("LC_MESSAGES");
    if (locale.empty()) locale = env("LANG");
    // rfind at position 0 is a prefix test, which catches names such as "C.UTF-8".
    const bool plainC = locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
    if (plainC) return "Unknown"; // gettext ignores LANGUAGE in the C locale too

    // LANGUAGE is a priority list such as "fr:en"; its first entry wins.
    const std::string list = env("LANGUAGE");
    size_t start = 0;
    while (start < list.size()) {
        size_t colon = list.find(':', start);
        if (colon == std::string::npos) colon = list.size();
        // Empty entries are stepped over: ":de" moves start to 1 and yields "de". The first
        // non-empty entry decides, even when it maps to "Unknown".
        if (colon > start) return languageFromLocale(std::string_view(list).substr(start, colon - start));
        start = colon + 1;
    }
    return languageFromLocale(locale);
}

} // namespace engine
