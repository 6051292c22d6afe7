#pragma once
// A child process killed at a random moment, for tests of what a crash leaves
// behind. The child reports numbers through a pipe as it works.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace testing_support {

struct KilledChild {
    bool killed = false;          // still running when the kill came (it did not stop by itself)
    int exitCode = 0;             // what it exited with, when it stopped by itself
    std::vector<int32_t> reports; // every number it wrote, in order
};

// Forks a child that runs `work(reportFd)`; `work` never returns: it writes
// int32 reports to the descriptor as it goes. The parent waits for the first
// report, lets the child go on for `graceMicros`, kills it with SIGKILL and
// collects every report it made.
inline KilledChild runAndKill(const std::function<void(int)>& work, useconds_t graceMicros) {
    KilledChild out;
    int fds[2];
    if (pipe(fds) != 0) return out;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return out;
    }
    if (child == 0) {
        close(fds[0]);
        work(fds[1]);
        _exit(120); // work returned: a fault of the test
    }
    close(fds[1]);
    int32_t got = 0;
    if (read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) {
        out.reports.push_back(got);
        usleep(graceMicros);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    out.killed = WIFSIGNALED(status);
    if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
    while (read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) out.reports.push_back(got);
    close(fds[0]);
    return out;
}

} // namespace testing_support
