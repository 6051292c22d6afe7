// The desktop's launch: xdg-open started with posix_spawnp (no shell, so
// nothing in an address runs as a command) and reaped with waitpid, without
// waiting, once it has finished.
#include "engine/services/url_opener.hpp"

#include "engine/services/log.hpp"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

// One entry per started process; the address is kept so that a later failure can name it.
struct UrlOpener::Children {
    struct Child {
        pid_t pid;
        std::string url;
    };
    std::vector<Child> list;
};

// Defined where Children is complete, since the header only declares it and delete needs the full
// type.
void UrlOpener::ChildrenDeleter::operator()(Children* c) const { delete c; }

bool UrlOpener::spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow from argv's strings, which outlive the spawn call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end with a null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so err, not errno, is reported.
    const int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (err != 0) {
        log_->warningf("Cannot start {} for '{}': {}", argv[0], argv.size() > 1 ? argv[1] : "", std::strerror(err));
        return false;
    }
    if (!children_) children_.reset(new Children);
    children_->list.push_back({pid, argv.size() > 1 ? argv[1] : std::string()});
    return true;
}

void UrlOpener::pollChildren() {
    if (!children_) return;
    std::vector<Children::Child>& list = children_->list;
    for (size_t i = 0; i < list.size();) {
        int status = 0;
        const pid_t r = waitpid(list[i].pid, &status, WNOHANG);
        // 0 means the child has not finished; an interrupted call is simply tried again at the
        // next poll.
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++i; // still running
            continue;
        }
        // Death by a signal also counts as failure and is logged as -1. If waitpid itself failed,
        // the entry is dropped without a warning.
        if (r > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            log_->warningf("xdg-open did not open '{}' (exit status {}).", list[i].url,
                          WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        // i stays put, because the next entry has moved into this slot.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

size_t UrlOpener::runningChildren() const { return children_ ? children_->list.size() : 0; }

} // namespace engine
