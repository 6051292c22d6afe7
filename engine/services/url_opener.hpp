#pragma once
// Opens web addresses in the player's browser through xdg-open, started
// directly (no shell), so nothing in an address is ever run as a command.
// Only http and https addresses are let through.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace engine {

class Log;

class UrlOpener {
public:
    // Starts a program with these arguments (argv[0] is the program) and
    // gives whether it started. Tests pass their own to see what would run.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // No launcher: start xdg-open with posix_spawnp and reap it in pollChildren().
    // Warnings go to log; without one, to stderr until setLog() names one.
    explicit UrlOpener(Launcher launcher = nullptr);
    explicit UrlOpener(Log& log, Launcher launcher = nullptr);
    void setLog(Log& log) { log_ = &log; }
    // Another launcher (tests hand the world's opener one that records instead of starting a program).
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Starts `xdg-open url` without waiting for it; false (with a warning in
    // the log) if the address is refused or the program cannot start.
    bool open(std::string_view url);

    // Collects children that have finished (call now and then, e.g. once a
    // frame); a failed xdg-open is logged.
    void pollChildren();
    // Children started and not yet collected.
    size_t runningChildren() const { return children_.size(); }

    // http:// or https:// (any case), a non-empty host, no spaces or control characters.
    static bool acceptable(std::string_view url);

private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    bool spawn(const std::vector<std::string>& argv);

    Log* log_; // never null
    Launcher launcher_;
    std::vector<Child> children_;
};

} // namespace engine
