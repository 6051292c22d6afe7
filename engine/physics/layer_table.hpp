#pragma once
// LayerTable: the named collider layers and which of them meet. By default
// every layer meets every layer, including layers named later; meeting is
// always mutual.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerTable {
public:
    static constexpr int kMaxLayers = 32;

    // The index of the named layer, adding it if new; -1 when all
    // kMaxLayers are taken (a content error for the caller to report).
    int layerIndex(std::string_view name);
    // The index of the named layer, or -1 if there is none.
    int find(std::string_view name) const;
    const std::string& name(int layer) const;
    int count() const { return static_cast<int>(names_.size()); }

    bool meets(int a, int b) const {
        check(a);
        check(b);
        return (masks_[a] >> b) & 1u;
    }
    void setMeets(int a, int b, bool meet);
    // Bit b is set when the layer meets layer b.
    uint32_t mask(int layer) const {
        check(layer);
        return masks_[layer];
    }
    // Changes whenever which layers meet changes, so users can re-evaluate.
    uint32_t version() const { return version_; }

private:
    void check(int layer) const;

    std::vector<std::string> names_;
    std::array<uint32_t, kMaxLayers> masks_ = fullMasks();
    uint32_t version_ = 0;

    static constexpr std::array<uint32_t, kMaxLayers> fullMasks() {
        std::array<uint32_t, kMaxLayers> m{};
        for (auto& v : m) v = ~0u;
        return m;
    }
};

} // namespace engine
