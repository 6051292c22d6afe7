/*
 * Builds CLI11 transforms that parse the whole text as one number, then either return an error
 * message or rewrite the text and return an empty string to accept it.
 */
#include "app/number_options.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace hadal {

CLI::Validator wholeNumber(int64_t lo, int64_t hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a
            // good number.
            errno = 0;
            char* end = nullptr;
            const long long v = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || v < lo || v > hi)
                return fmt::format("'{}' is not a whole number from {} to {}", text, lo, hi);
            text = std::to_string(v);
            return {};
        },
        fmt::format("{} to {}", lo, hi));
}

CLI::Validator gameSeconds(double lo, bool loOpen, double hi) {
    const std::string range = fmt::format("{} {}, at most {} (a week)", loOpen ? "above" : "from", lo, hi);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // strtod reads "nan", and NaN fails no bound comparison, so isfinite has to turn it
            // away.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || (loOpen && v == lo) ||
                v > hi)
                return fmt::format("'{}' is not a number of seconds {}", text, range);
            text = fmt::format("{}", v);
            return {};
        },
        range);
}

} // namespace hadal
