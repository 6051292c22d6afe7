/*
 * Words the load error for a list whose length breaks its bounds; an allowed length gives an empty
 * string, so callers test the result for emptiness.
 */
#include "engine/data/field_rules.hpp"

#include <fmt/format.h>

namespace engine {

std::string ListLength::violation(const std::string& field, std::size_t size) const {
    if (size >= min && size <= max) return {};
    const std::string has = size == 0 ? "none" : fmt::format("{}", size);
    if (min == max) return fmt::format("{} needs exactly {} elements, has {}", field, min, has);
    // With no upper bound, failing min 1 means size 0.
    if (max == std::numeric_limits<std::size_t>::max())
        return min == 1 ? fmt::format("{} needs at least one element, has none", field)
                        : fmt::format("{} needs at least {} elements, has {}", field, min, has);
    return fmt::format("{} needs {} to {} elements, has {}", field, min, max, has);
}

} // namespace engine
