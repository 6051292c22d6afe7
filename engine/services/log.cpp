/*
 * Each line passes through write(), which sends it to up to three places: the in-memory capture,
 * stderr and the open file. Capture and quiet are separate switches, so the file still receives
 * lines while stderr is silent.
 */
#include "engine/services/log.hpp"

namespace engine {

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::openFile(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    // file_ is null here, so the warning goes to the other outputs.
    if (!file_) warning(fmt::format("Cannot open log file '{}'; logging to stderr only.", path));
}

void Log::setCapture(bool capture, bool quiet) {
    capture_ = capture;
    quiet_ = quiet;
}

bool Log::contains(std::string_view fragment) const {
    for (const auto& line : captured_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::count(std::string_view fragment) const {
    int n = 0;
    // Counts lines, not occurrences: a fragment found twice in one line adds 1.
    for (const auto& line : captured_) n += line.text.find(fragment) != std::string::npos;
    return n;
}

void Log::write(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    if (capture_) captured_.push_back({level, std::string(text)});
    if (!quiet_) fmt::print(stderr, "{}{}\n", prefix, text);
    if (file_) {
        fmt::print(file_, "{}{}\n", prefix, text);
        std::fflush(file_);
    }
}

} // namespace engine
