/*
 * Maps layer names to indices, which are positions in a list that only grows, and keeps for each
 * index a 32-bit mask of the layers it meets.
 */
#include "engine/physics/layer_table.hpp"

#include <cassert>

namespace engine {

void LayerTable::check([[maybe_unused]] int layer) const {
    assert(layer >= 0 && layer < count() && "Layer index out of range; get indices from layerIndex");
}

int LayerTable::find(std::string_view name) const {
    for (int i = 0; i < count(); ++i)
        if (names_[i] == name) return i;
    return -1;
}

int LayerTable::layerIndex(std::string_view name) {
    if (const int i = find(name); i >= 0) return i;
    if (count() == kMaxLayers) return -1;
    names_.emplace_back(name);
    return count() - 1;
}

const std::string& LayerTable::name(int layer) const {
    check(layer);
    return names_[layer];
}

void LayerTable::setMeets(int a, int b, bool meet) {
    check(a);
    check(b);
    // An unchanged relation must leave the version alone, because a new version makes
    // ContactSpace::step mark every proxy dirty.
    if (meets(a, b) == meet) return;
    if (meet) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
    ++version_;
}

} // namespace engine
