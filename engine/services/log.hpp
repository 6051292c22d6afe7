#pragma once
// The debug log: plain, warning and error lines, to stderr and to a file.
// Tests capture lines instead of printing them.
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Plain, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Appends lines to this file as well as stderr; an unopenable file is reported once and skipped.
    void openFile(const std::string& path);
    // Keep lines in memory (for tests and the headless summary); when quiet, nothing goes to stderr.
    void setCapture(bool capture, bool quiet = true);

    void plain(std::string_view text) { write(LogLevel::Plain, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

    template <class... Args>
    void warningf(fmt::format_string<Args...> f, Args&&... args) {
        warning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    void errorf(fmt::format_string<Args...> f, Args&&... args) {
        error(fmt::format(f, std::forward<Args>(args)...));
    }

    const std::vector<LogLine>& captured() const { return captured_; }
    bool contains(std::string_view fragment) const;
    // Captured lines holding the fragment (a message said once, or every time).
    int count(std::string_view fragment) const;
    void clearCaptured() { captured_.clear(); }

private:
    void write(LogLevel level, std::string_view text);

    std::FILE* file_ = nullptr;
    bool capture_ = false;
    bool quiet_ = false;
    std::vector<LogLine> captured_;
};

} // namespace engine
