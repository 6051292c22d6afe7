#include "engine/physics/contact_space.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// A move longer than this in one step is a jump, not motion: predicting it
// would stretch the proxy's tree bounds across the jump.
constexpr float kJump = 2.0f;

bool boundsOverlap(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

bool byKey(const Pair& l, const Pair& r) { return l.key() < r.key(); }

void* slotData(uint32_t slot) { return reinterpret_cast<void*>(static_cast<uintptr_t>(slot)); }

} // namespace

// Collects the exact overlaps of one proxy within one tree.
struct ContactSpace::Query {
    ContactSpace& space;
    const b2DynamicTree& tree;
    uint32_t slot;
    const Proxy& self;
    bool sweep;    // an unmoved body looking for statics that moved
    bool mutual;   // self is in a tree, so moved partners look for it too

    bool QueryCallback(int32 node) {
        const auto other = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree.GetUserData(node)));
        const Proxy& o = space.proxies_[other];
        // Shapes of one body never touch (and statics only meet bodies).
        if (o.body == self.body) return true;
        if (sweep) {
            if (o.movedStep != space.stepIndex_) return true;
        } else if (mutual && o.movedStep == space.stepIndex_ && other < slot) {
            return true; // both moved and both look: the one in the lower slot tests the pair
        }
        if (!boundsOverlap(self.aabb, o.aabb)) return true;
        if (!(self.plainBox && o.plainBox) && // two unturned boxes overlap exactly when their bounds do
            !b2TestOverlap(&space.cold_[slot].scaled.get(), 0, &space.cold_[other].scaled.get(), 0, self.xf, o.xf))
            return true;
        if (self.id < o.id)
            space.found_.push_back({{self.id, slot}, {o.id, other}, self.user, o.user});
        else
            space.found_.push_back({{o.id, other}, {self.id, slot}, o.user, self.user});
        return true;
    }
};

ContactSpace::ContactSpace(LayerTable layers) : layers_(std::move(layers)), layersSeen_(layers_.version()) {}

const ContactSpace::Proxy& ContactSpace::hot(ProxyId proxy) const {
    assert(contains(proxy) && "ProxyId is not in this ContactSpace (removed, or from another space)");
    return proxies_[proxy.slot];
}

const ContactSpace::Cold& ContactSpace::cold(ProxyId proxy) const {
    assert(contains(proxy) && "ProxyId is not in this ContactSpace (removed, or from another space)");
    return cold_[proxy.slot];
}

void ContactSpace::markDirty(uint32_t slot) {
    Proxy& p = proxies_[slot];
    if (p.dirty) return;
    p.dirty = true;
    dirty_.push_back(slot);
}

ProxyId ContactSpace::add(int layer, const Shape& shape, int bodyId, const ProxyPose& pose, void* userData) {
    assert(layer >= 0 && layer < layers_.count() && "ContactSpace::add: layer is not in the space's LayerTable");
    assert(bodyId >= kStatic && "ContactSpace::add: body ids are >= 0, or kStatic");
    assert(nextId_ != 0 && "ContactSpace ran out of proxy ids");
    assert(std::isfinite(pose.x) && std::isfinite(pose.y) && std::isfinite(pose.angleDegrees) &&
           std::isfinite(pose.scaleX) && std::isfinite(pose.scaleY) && "ContactSpace::add: pose is not finite");
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(proxies_.size());
        proxies_.emplace_back();
        cold_.emplace_back();
    }
    Proxy& p = proxies_[slot];
    const bool listed = p.dirty; // a removed slot may still be on the dirty list
    p = Proxy{};
    p.dirty = listed;
    p.id = nextId_++;
    p.body = bodyId;
    p.layer = static_cast<uint8_t>(layer);
    p.user = userData;
    if (bodyId != kStatic) ++bodyCounts_[layer];

    Cold& c = cold_[slot];
    c.pose = pose;
    c.shape = shape;
    c.scaled.build(shape, pose.scaleX, pose.scaleY);
    c.builtScaleX = pose.scaleX;
    c.builtScaleY = pose.scaleY;
    markDirty(slot);
    return {p.id, slot};
}

void ContactSpace::remove(ProxyId proxy) {
    assert(contains(proxy) && "ContactSpace::remove: proxy already removed or never added");
    Proxy& p = proxies_[proxy.slot];
    leaveTree(p);
    if (p.body != kStatic) --bodyCounts_[p.layer];
    // Its pairs see the id gone at the next step and end; dirty stays as it
    // is because the slot may still be on the dirty list.
    const bool listed = p.dirty;
    p = Proxy{};
    p.dirty = listed;
    free_.push_back(proxy.slot);
}

void ContactSpace::setPose(ProxyId proxy, const ProxyPose& pose) {
    assert(contains(proxy) && "ContactSpace::setPose: proxy is not in the space");
    assert(std::isfinite(pose.x) && std::isfinite(pose.y) && std::isfinite(pose.angleDegrees) &&
           std::isfinite(pose.scaleX) && std::isfinite(pose.scaleY) && "ContactSpace::setPose: pose is not finite");
    ProxyPose& current = cold_[proxy.slot].pose;
    if (current == pose) return;
    current = pose;
    markDirty(proxy.slot);
}

void ContactSpace::setEnabled(ProxyId proxy, bool enabled) {
    assert(contains(proxy) && "ContactSpace::setEnabled: proxy is not in the space");
    Proxy& p = proxies_[proxy.slot];
    if (p.enabled == enabled) return;
    p.enabled = enabled;
    markDirty(proxy.slot);
}

void ContactSpace::leaveTree(Proxy& p) {
    if (p.treeProxy < 0) return;
    const int t = treeOf(p);
    trees_[t].DestroyProxy(p.treeProxy);
    --treeSizes_[t];
    p.treeProxy = -1;
}

// Keeps exactly the body trees that some layer with bodies meets.
void ContactSpace::refreshBodyTrees() {
    uint32_t bodyLayers = 0;
    for (int l = 0; l < layers_.count(); ++l)
        if (bodyCounts_[l] > 0) bodyLayers |= 1u << l;
    uint32_t wanted = 0;
    for (int l = 0; l < layers_.count(); ++l)
        if (layers_.mask(l) & bodyLayers) wanted |= 1u << l;
    if (wanted == bodyTreesLive_) return;
    const uint32_t dropped = bodyTreesLive_ & ~wanted;
    bodyTreesNew_ = wanted & ~bodyTreesLive_;
    bodyTreesLive_ = wanted;
    if (dropped == 0) return;
    for (Proxy& p : proxies_)
        if (p.id != 0 && p.body != kStatic && ((dropped >> p.layer) & 1u)) leaveTree(p);
}

void ContactSpace::update(uint32_t slot) {
    Proxy& p = proxies_[slot];
    Cold& c = cold_[slot];
    const ProxyPose& pose = c.pose;
    if (pose.scaleX != c.builtScaleX || pose.scaleY != c.builtScaleY) {
        c.scaled.build(c.shape, pose.scaleX, pose.scaleY);
        c.builtScaleX = pose.scaleX;
        c.builtScaleY = pose.scaleY;
    }
    p.xf.p.Set(pose.x, pose.y);
    if (pose.angleDegrees == 0)
        p.xf.q.SetIdentity();
    else
        p.xf.q.Set(pose.angleDegrees * kDegToRad);
    const b2AABB before = p.aabb;
    p.plainBox = c.shape.kind == Shape::Kind::Box && pose.angleDegrees == 0;
    if (p.plainBox) {
        const b2Vec2* v = c.scaled.polygon().m_vertices; // lower left, ..., upper right at 2
        p.aabb.lowerBound = p.xf.p + v[0];
        p.aabb.upperBound = p.xf.p + v[2];
    } else {
        c.scaled.get().ComputeAABB(&p.aabb, p.xf, 0);
    }

    if (!p.enabled || !inTree(p)) {
        leaveTree(p);
        return;
    }
    const int t = treeOf(p);
    b2DynamicTree& tree = trees_[t];
    if (p.treeProxy < 0) {
        p.treeProxy = tree.CreateProxy(p.aabb, slotData(slot));
        ++treeSizes_[t];
        return;
    }
    // The displacement stretches the tree bounds ahead of the motion, so a
    // steady mover is reinserted only every few steps.
    b2Vec2 d = p.aabb.lowerBound - before.lowerBound;
    if (std::fabs(d.x) > kJump || std::fabs(d.y) > kJump) d.SetZero();
    tree.MoveProxy(p.treeProxy, p.aabb, d);
}

bool ContactSpace::keeps(const Pair& pair) const {
    const Proxy& a = proxies_[pair.a.slot];
    const Proxy& b = proxies_[pair.b.slot];
    return a.id == pair.a.id && b.id == pair.b.id && a.enabled && b.enabled && a.movedStep != stepIndex_ &&
           b.movedStep != stepIndex_;
}

void ContactSpace::query(int tree, uint32_t slot, bool sweep) {
    if (treeSizes_[tree] == 0) return;
    const Proxy& p = proxies_[slot];
    Query q{*this, trees_[tree], slot, p, sweep, inTree(p)};
    trees_[tree].Query(&q, p.aabb);
}

// Fills found_ with every overlap that involves a proxy that moved this step.
void ContactSpace::findPairs() {
    found_.clear();
    const uint32_t named = layers_.count() == 32 ? ~0u : (1u << layers_.count()) - 1u;
    // Moved proxies look in the trees of the layers they meet: bodies among
    // statics and bodies, statics among bodies.
    uint32_t sweepLayers = 0; // body layers without a tree that a moved static meets
    for (const uint32_t slot : moved_) {
        const Proxy& p = proxies_[slot];
        for (uint32_t mask = layers_.mask(p.layer) & named; mask != 0; mask &= mask - 1) {
            const int layer = std::countr_zero(mask);
            if (p.body != kStatic) query(staticTree(layer), slot, false);
            if ((bodyTreesLive_ >> layer) & 1u)
                query(bodyTree(layer), slot, false);
            else if (p.body == kStatic && bodyCounts_[layer] > 0)
                sweepLayers |= 1u << layer;
        }
    }
    // Bodies that stayed put on those layers look for the statics that moved.
    if (sweepLayers != 0) {
        for (uint32_t slot = 0; slot < proxies_.size(); ++slot) {
            const Proxy& p = proxies_[slot];
            if (p.id == 0 || p.body == kStatic || !p.enabled || p.movedStep == stepIndex_ ||
                !((sweepLayers >> p.layer) & 1u))
                continue;
            for (uint32_t mask = layers_.mask(p.layer) & named; mask != 0; mask &= mask - 1)
                query(staticTree(std::countr_zero(mask)), slot, true);
        }
    }
    std::sort(found_.begin(), found_.end(), byKey);
}

void ContactSpace::step() {
    ++stepIndex_;

    // A change to which layers meet re-evaluates every proxy once.
    if (layers_.version() != layersSeen_) {
        layersSeen_ = layers_.version();
        for (uint32_t s = 0; s < proxies_.size(); ++s)
            if (proxies_[s].id != 0) markDirty(s);
    }
    refreshBodyTrees();

    // Bring the trees up to date with what changed since the last step.
    moved_.clear();
    for (const uint32_t slot : dirty_) {
        Proxy& p = proxies_[slot];
        p.dirty = false;
        if (p.id == 0) continue; // removed since
        update(slot);
        if (p.enabled) {
            p.movedStep = stepIndex_;
            moved_.push_back(slot);
        }
    }
    dirty_.clear();
    if (bodyTreesNew_ != 0) { // body trees kept from now on take the bodies that did not move too
        for (uint32_t slot = 0; slot < proxies_.size(); ++slot) {
            Proxy& p = proxies_[slot];
            if (p.id != 0 && p.body != kStatic && p.enabled && p.treeProxy < 0 && ((bodyTreesNew_ >> p.layer) & 1u)) {
                p.treeProxy = trees_[bodyTree(p.layer)].CreateProxy(p.aabb, slotData(slot));
                ++treeSizes_[bodyTree(p.layer)];
            }
        }
        bodyTreesNew_ = 0;
    }

    findPairs();

    // Pairs where neither side moved still touch; pairs with a moved side
    // touch only if found again. Both lists are sorted, so one merge gives
    // the new contacts and the differences in order.
    previous_.swap(contacts_);
    contacts_.clear();
    begins_.clear();
    stays_.clear();
    ends_.clear();
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < found_.size()) {
        if (j == found_.size() || (i < previous_.size() && previous_[i].key() < found_[j].key())) {
            const Pair& pair = previous_[i++];
            if (keeps(pair)) {
                stays_.push_back(pair);
                contacts_.push_back(pair);
            } else {
                ends_.push_back(pair);
            }
        } else if (i == previous_.size() || found_[j].key() < previous_[i].key()) {
            begins_.push_back(found_[j]);
            contacts_.push_back(found_[j++]);
        } else {
            stays_.push_back(found_[j]);
            contacts_.push_back(found_[j++]);
            ++i;
        }
    }
}

} // namespace engine
