#pragma once
// Opens web addresses in the player's browser: on the desktop through
// xdg-open, started directly (no shell), so nothing in an address is ever run
// as a command; in a page as a new tab. Only http and https addresses are let
// through. How a launch starts and is collected is each platform's own
// (url_launch_posix.cpp, url_launch_web.cpp); this header is the same for both.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Log;

class UrlOpener {
public:
    // Starts a program with these arguments (argv[0] is the program) and
    // gives whether it started. Tests pass their own to see what would run.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // No launcher: the platform's own (on the desktop xdg-open, started with
    // posix_spawnp and reaped in pollChildren(); in a page a new tab).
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
    // frame); a failed xdg-open is logged. Nothing to collect in a page.
    void pollChildren();
    // Children started and not yet collected (always 0 in a page).
    size_t runningChildren() const;

    // http:// or https:// (any case), a non-empty host, no spaces or control characters.
    static bool acceptable(std::string_view url);

private:
    // The platform's launches still running; made at the first launch.
    struct Children;
    struct ChildrenDeleter {
        void operator()(Children* c) const;
    };
    // The platform's own launch; reports its own failure, with the reason.
    bool spawn(const std::vector<std::string>& argv);

    Log* log_; // never null
    Launcher launcher_;
    std::unique_ptr<Children, ChildrenDeleter> children_;
};

} // namespace engine
