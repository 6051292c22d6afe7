#pragma once
// Rules a registration can put on a list field, checked when a component is
// loaded, so a scene that gives the wrong number of elements fails at load
// with its file and field instead of indexing past the end in the middle of a run:
//
//   d.field("Skin", &MenegerSkin::Skin, engine::exactly(9));
//   d.field("StarVariants", &Player::StarVariants, engine::nonEmpty());
#include <cstddef>
#include <limits>
#include <string>

namespace engine {

struct ListLength {
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();

    // Empty when `size` is allowed; else what is wrong, naming the field.
    std::string violation(const std::string& field, std::size_t size) const;
};

// The list must have exactly `n` elements.
inline ListLength exactly(std::size_t n) { return {n, n}; }
// The list must have at least one element.
inline ListLength nonEmpty() { return {1, std::numeric_limits<std::size_t>::max()}; }

} // namespace engine
