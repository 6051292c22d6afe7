#pragma once
// ContactSpace: trigger shapes in a plane and the contacts between them,
// with no notion of scenes or objects.
//
// Each shape (a proxy) has a layer, a body (or none: static) and a pose. A
// step brings the broadphase up to date with the poses set since the last
// step and reports which pairs began, stayed and ended touching. Two proxies
// can touch when their layers meet, at least one belongs to a body and they
// belong to different bodies.
//
// Cost follows what moved: only proxies whose pose changed (or that were
// added or enabled) look for partners, and only in the trees of the layers
// they meet; a pair where neither side moved is kept without a test.
//
// Each layer has a tree of its statics and a tree of its bodies. A layer's
// body tree is kept only while some layer with bodies meets it: bodies on a
// layer that meets only statics (the common case for swarms) cost no tree
// upkeep at all. A static that moves next to such bodies is found by a sweep
// of those bodies over the static trees instead.
#include "engine/physics/layer_table.hpp"
#include "engine/physics/shape.hpp"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Where a proxy's owner is: position, rotation about z in degrees, scale.
struct ProxyPose {
    float x = 0, y = 0;
    float angleDegrees = 0;
    float scaleX = 1, scaleY = 1;
    friend bool operator==(const ProxyPose&, const ProxyPose&) = default;
};

// Names a proxy. The id is unique over the space's lifetime (never reused),
// so an id kept after removal can never name another proxy; the slot is
// where the space keeps it.
struct ProxyId {
    uint32_t id = 0; // 0: none
    uint32_t slot = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(ProxyId, ProxyId) = default;
};

// Two touching proxies, a.id < b.id, with the user data given at add (still
// there when a pair ends because a proxy was removed).
struct Pair {
    ProxyId a, b;
    void* userA = nullptr;
    void* userB = nullptr;
    uint64_t key() const { return (static_cast<uint64_t>(a.id) << 32) | b.id; }
};

class ContactSpace {
public:
    static constexpr int kStatic = -1; // body id of a shape that belongs to no body

    explicit ContactSpace(LayerTable layers = {});
    ContactSpace(const ContactSpace&) = delete;
    ContactSpace& operator=(const ContactSpace&) = delete;

    // Which layers meet. Changes take effect at the next step.
    LayerTable& layers() { return layers_; }
    const LayerTable& layers() const { return layers_; }

    // The proxy joins the broadphase at the next step.
    ProxyId add(int layer, const Shape& shape, int bodyId, const ProxyPose& pose, void* userData = nullptr);
    // Its contacts end at the next step. Safe at any time between steps.
    void remove(ProxyId proxy);
    // Cheap; the proxy counts as moved only if the pose differs.
    void setPose(ProxyId proxy, const ProxyPose& pose);
    // A disabled proxy is in no contacts from the next step on; enabling it
    // again lets its contacts begin anew.
    void setEnabled(ProxyId proxy, bool enabled);

    // True while the proxy is in the space (added and not removed).
    bool contains(ProxyId proxy) const {
        return proxy.id != 0 && proxy.slot < proxies_.size() && proxies_[proxy.slot].id == proxy.id;
    }
    const ProxyPose& pose(ProxyId proxy) const { return cold(proxy).pose; }
    bool enabled(ProxyId proxy) const { return hot(proxy).enabled; }
    int layer(ProxyId proxy) const { return hot(proxy).layer; }
    int body(ProxyId proxy) const { return hot(proxy).body; }
    void* userData(ProxyId proxy) const { return hot(proxy).user; }
    // The proxy's bounds as of the last step.
    const b2AABB& bounds(ProxyId proxy) const { return hot(proxy).aabb; }

    // Updates the broadphase and finds this step's contacts.
    void step();

    // The changes found by the last step, each sorted by (a.id, b.id).
    const std::vector<Pair>& begins() const { return begins_; }
    const std::vector<Pair>& stays() const { return stays_; }
    const std::vector<Pair>& ends() const { return ends_; }
    // Every pair touching as of the last step (begins and stays), sorted.
    const std::vector<Pair>& contacts() const { return contacts_; }

    size_t proxyCount() const { return proxies_.size() - free_.size(); }

private:
    // What overlap finding reads for every candidate, kept small and together.
    struct Proxy {
        uint32_t id = 0; // 0: a free slot
        int32_t body = kStatic;
        uint32_t movedStep = 0;  // the step at which it last moved
        int32_t treeProxy = -1; // node in its tree, -1 while not in one
        uint8_t layer = 0;
        bool enabled = true;
        bool dirty = false;    // on the dirty list
        bool plainBox = false; // an unturned box: its bounds are its outline
        void* user = nullptr;
        b2AABB aabb{};
        b2Transform xf{};
    };
    // What only a proxy's own update and exact tests read.
    struct Cold {
        ProxyPose pose;
        Shape shape;
        float builtScaleX = 0, builtScaleY = 0;
        ScaledShape scaled;
    };
    struct Query;

    const Proxy& hot(ProxyId proxy) const;
    const Cold& cold(ProxyId proxy) const;
    void markDirty(uint32_t slot);
    void refreshBodyTrees();
    void update(uint32_t slot);
    void findPairs();
    void query(int tree, uint32_t slot, bool sweep);
    void leaveTree(Proxy& p);
    static int staticTree(int layer) { return layer * 2; }
    static int bodyTree(int layer) { return layer * 2 + 1; }
    static int treeOf(const Proxy& p) { return p.body == kStatic ? staticTree(p.layer) : bodyTree(p.layer); }
    bool inTree(const Proxy& p) const { return p.body == kStatic || ((bodyTreesLive_ >> p.layer) & 1u); }
    bool keeps(const Pair& pair) const;

    LayerTable layers_;
    uint32_t layersSeen_ = 0;
    uint32_t nextId_ = 1;
    uint32_t stepIndex_ = 0;

    std::vector<Proxy> proxies_;
    std::vector<Cold> cold_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> dirty_;
    std::vector<uint32_t> moved_;

    // Per layer, one tree of static proxies and one of body proxies (see above).
    std::array<b2DynamicTree, 2 * LayerTable::kMaxLayers> trees_;
    std::array<int32_t, 2 * LayerTable::kMaxLayers> treeSizes_{};
    std::array<int32_t, LayerTable::kMaxLayers> bodyCounts_{}; // body proxies per layer
    uint32_t bodyTreesLive_ = 0;  // bit l: layer l's body tree is kept
    uint32_t bodyTreesNew_ = 0;   // kept from this step on, still to be filled

    std::vector<Pair> found_;    // this step's overlaps involving a moved proxy
    std::vector<Pair> contacts_; // every overlap of the last step
    std::vector<Pair> previous_;
    std::vector<Pair> begins_, stays_, ends_;
};

} // namespace engine
