#pragma once
// Command-line checks that read a number in decimal, say the allowed range in
// words, and hand CLI11 the number in a form it reads back the same (CLI11
// itself would take "010" as octal and spell its own limits in 309 digits).
// Given as transforms: CLI11 throws away what a plain check writes back. The
// desktop's command line and the page's ?args= take numbers through these.
#include <CLI/CLI.hpp>

#include <cstdint>

namespace hadal {

constexpr double kFramesPerSecond = 60.0;
// Longest run the command line takes: a week of game time is more than any
// soak test needs, and its frame count still fits an int with room to spare.
constexpr double kLongestSeconds = 7 * 24 * 60 * 60;
constexpr int kMostFrames = static_cast<int>(kLongestSeconds * kFramesPerSecond);

// A whole number from lo to hi.
CLI::Validator wholeNumber(int64_t lo, int64_t hi);
// Seconds of game time from `lo` (excluded when `loOpen`) to `hi`; never NaN or infinite.
CLI::Validator gameSeconds(double lo, bool loOpen, double hi);

} // namespace hadal
