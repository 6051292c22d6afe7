#pragma once
// Read-only access to the assets folder. Every name is relative to it, and
// nothing outside it can be reached: absolute names, ".." escapes and links
// pointing out of the folder are refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path assetsRoot);

    // The file or folder inside the assets folder that relative names, with
    // links followed; none if it would lie outside (or is the folder itself).
    // The result need not exist.
    std::optional<std::filesystem::path> resolve(std::string_view relative) const;
    // The whole file as bytes; none if refused, missing or unreadable.
    std::optional<std::string> readText(std::string_view relative) const;
    bool exists(std::string_view relative) const;

    // The assets folder, absolute and with links resolved.
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The English name of the player's language from the environment (LANGUAGE,
// then LC_ALL, LC_MESSAGES, LANG, as gettext reads them): "English",
// "Russian", ...; "Unknown" for an unset or "C" locale or a language not in
// the table, so the game picks its own fallback.
std::string deviceLanguage();
// The same for one locale name such as "ru_RU.UTF-8" or "pt-BR".
std::string languageFromLocale(std::string_view locale);

} // namespace engine
