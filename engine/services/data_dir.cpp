#include "engine/services/data_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// $HOME, or the password database's home when HOME is unset (services, sudo -i quirks).
fs::path homeFolder() {
    std::string home = env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return fs::current_path() / "hadal-data-home";
}

} // namespace

fs::path dataDirectory(const std::optional<std::string>& flag, std::error_code& ec) {
    fs::path dir;
    if (flag && !flag->empty()) {
        dir = *flag;
    } else if (const fs::path xdg = env("XDG_DATA_HOME"); xdg.is_absolute()) {
        dir = xdg / "hadal";
    } else {
        dir = homeFolder() / ".local" / "share" / "hadal";
    }
    ec.clear();
    fs::create_directories(dir, ec);
    // An existing file of that name is no folder to keep saves in.
    std::error_code statError;
    if (!ec && !fs::is_directory(dir, statError)) ec = statError ? statError : std::make_error_code(std::errc::not_a_directory);
    return dir;
}

fs::path dataDirectory(const std::optional<std::string>& flag) {
    std::error_code ec;
    fs::path dir = dataDirectory(flag, ec);
    if (ec) throw fs::filesystem_error("cannot create the folder", dir, ec);
    return dir;
}

} // namespace engine
