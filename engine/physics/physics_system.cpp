/*
 * Feeds game objects into the contact space and hands the contacts back to their behaviours.
 * Component life-cycle hooks register and withdraw colliders and bodies; each step then moves
 * bodies by velocity, copies world poses to the proxies, steps the space and dispatches its
 * begins, stays and ends. A proxy's user data is its Collider pointer, so a retired collider stays
 * flagged until the step that reports its ends has dispatched them.
 */
#include "engine/physics/physics_system.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"

#include <algorithm>

namespace engine {

namespace {

enum Kind { Begin, Stay, End };

ProxyPose poseOf(const GameObject& o) {
    const WorldPose w = o.worldPose();
    return {w.position.x, w.position.y, w.rotation, w.scaleX, w.scaleY};
}

// Fills the hole with the last element, so order is not kept; a missing x changes nothing.
template <class T>
void eraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}

} // namespace

// --- the components' side of the life cycle --------------------------------

void Collider::attach() { world().physics().add(*this); }
void Collider::liveChanged(bool live) { world().physics().setLive(*this, live); }
void Collider::detach() { world().physics().retire(*this); }
void Rigidbody::attach() { world().physics().addBody(*this); }
void Rigidbody::detach() { world().physics().removeBody(*this); }

// --- the system -------------------------------------------------------------

void PhysicsSystem::configureLayers(const BuildSettings& s) {
    for (const auto& name : s.layers)
        if (space_.layers().layerIndex(name) < 0) world_.log().errorf("build.json: /layers: too many layers at '{}'", name);
    // layerIndex adds names it does not know, so a pair may name a layer absent from s.layers.
    for (const auto& [a, b] : s.layersThatMiss) {
        const int ia = space_.layers().layerIndex(a), ib = space_.layers().layerIndex(b);
        if (ia >= 0 && ib >= 0) space_.layers().setMeets(ia, ib, false);
    }
}

// Gives the id on first need, so a collider and its Rigidbody may register in either order.
int PhysicsSystem::bodyId(Rigidbody& b) {
    if (b.id_ < 0) b.id_ = nextBody_++;
    return b.id_;
}

void PhysicsSystem::add(Collider& c) {
    GameObject& o = c.gameObject();
    // The negated >= also rejects NaN, which a plain < 0 would let through.
    if ((c.shape == ColliderShape::Box && !(c.size.x >= 0 && c.size.y >= 0)) ||
        (c.shape == ColliderShape::Circle && !(c.radius >= 0))) {
        world_.log().errorf("Collider on '{}': {}: a trigger area has no negative size; the area is left out", o.path(),
                            c.shape == ColliderShape::Box ? "size" : "radius");
        return;
    }
    Shape shape;
    switch (c.shape) {
    // Size is the full extent and Shape::box takes halves: a size of 2 by 1 becomes 1 by 0.5.
    case ColliderShape::Box: shape = Shape::box(c.size.x * 0.5f, c.size.y * 0.5f, c.offset); break;
    case ColliderShape::Circle: shape = Shape::circle(c.radius, c.offset); break;
    case ColliderShape::Polygon:
        if (const char* problem = Shape::polygonProblem(c.points.data(), static_cast<int>(c.points.size()))) {
            world_.log().errorf("Collider on '{}': points: {}; the area is left out", o.path(), problem);
            return;
        }
        shape = Shape::polygon(c.points.data(), static_cast<int>(c.points.size()), c.offset);
        break;
    }
    const int layer = space_.layers().layerIndex(c.layer);
    if (layer < 0) {
        world_.log().errorf("Collider on '{}': layer '{}': too many layers; the area is left out", o.path(), c.layer);
        return;
    }
    // Colliders that find the same Rigidbody share its id and so never touch each other; with none
    // found the collider is static.
    c.body_ = o.getComponentInParent<Rigidbody>();
    const int body = c.body_ ? bodyId(*c.body_) : ContactSpace::kStatic;
    c.proxyHandle_ = space_.add(layer, shape, body, poseOf(o), &c);
    colliders_.push_back(&c);
}

void PhysicsSystem::setLive(Collider& c, bool live) {
    if (c.proxyHandle_) space_.setEnabled(c.proxyHandle_, live);
}

// The proxy leaves the space at once, but pairs still to end carry this collider's pointer, so it
// must outlive their dispatch.
void PhysicsSystem::retire(Collider& c) {
    if (!c.proxyHandle_) return;
    space_.remove(c.proxyHandle_);
    c.proxyHandle_ = {};
    eraseOne(colliders_, &c);
    c.retiring_ = true;
    retiring_.push_back(&c);
}

bool PhysicsSystem::awaitingEnds(const Collider& c) const { return c.retiring_; }

void PhysicsSystem::addBody(Rigidbody& b) {
    bodyId(b);
    bodies_.push_back(&b);
}

void PhysicsSystem::removeBody(Rigidbody& b) { eraseOne(bodies_, &b); }

void PhysicsSystem::step(float dt) {
    // Velocity bodies move first, so the contacts see where they are now.
    for (Rigidbody* b : bodies_) {
        if (b->velocity.x == 0 && b->velocity.y == 0) continue;
        GameObject& o = b->gameObject();
        if (!o.live()) continue;
        o.setPosition(o.position() + b->velocity * dt);
    }
    // Every entry of colliders_ has a valid handle, as setPose requires: add stores both, retire
    // and clear drop both.
    for (Collider* c : colliders_) space_.setPose(c->proxyHandle_, poseOf(c->gameObject()));
    space_.step();

    // The removed colliders' contacts ended in this step; after dispatch they may go.
    std::vector<Collider*> released;
    // Swapped out before dispatch, so a collider retired by a callback waits in retiring_ for the
    // next step, which reports its ends.
    released.swap(retiring_);
    dispatch(space_.begins(), Begin);
    dispatch(space_.stays(), Stay);
    dispatch(space_.ends(), End);
    for (Collider* c : released) c->retiring_ = false;
}

void PhysicsSystem::dispatch(const std::vector<Pair>& pairs, int kind) {
    const Hook hook = kind == Begin ? HookContactBegin : kind == Stay ? HookWhileInContact : HookContactEnd;
    auto deliver = [&](Collider& self, Collider& other) {
        GameObject& o = self.gameObject();
        if (!o.live()) return;
        const auto& comps = o.components();
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* comp = comps[i].get();
            if (!comp->type().isBehaviour || !comp->type().has(hook)) continue;
            auto* b = static_cast<Behaviour*>(comp);
            // Asked just before each call, since an earlier callback may have switched this
            // behaviour off.
            if (!b->isActiveAndEnabled()) continue;
            if (kind == Begin) b->onContactBegin(other);
            else if (kind == Stay) b->whileInContact(other);
            else b->onContactEnd(other);
        }
    };
    for (const Pair& p : pairs) {
        auto* a = static_cast<Collider*>(p.userA);
        auto* b = static_cast<Collider*>(p.userB);
        // An end needs no live check on both sides: deliver skips the side that is gone and the
        // survivor still hears it. If the begin of pair (3, 7) was skipped, its key is in unmet_;
        // erasing it here returns 1 and the end is skipped too. A skipped stay records nothing, so
        // a begin that was heard keeps its end.
        if (kind == End) {
            if (unmet_.erase(p.key()) > 0) continue;
        } else if (!a->gameObject().live() || !b->gameObject().live()) {
            // Removed by an earlier contact of this step (a pickup taken, a
            // mine gone off): nobody else meets it any more.
            if (kind == Begin) unmet_.insert(p.key());
            continue;
        }
        deliver(*a, *b);
        deliver(*b, *a);
    }
}

// The extra space step uses up the ends of the removed proxies, so a later step cannot dispatch
// pairs that point to these colliders.
void PhysicsSystem::clear() {
    for (Collider* c : colliders_) space_.remove(c->proxyHandle_), c->proxyHandle_ = {};
    for (Collider* c : retiring_) c->retiring_ = false;
    colliders_.clear();
    retiring_.clear();
    bodies_.clear();
    unmet_.clear();
    space_.step(); // drops the removed proxies; nobody hears these ends
}

} // namespace engine
