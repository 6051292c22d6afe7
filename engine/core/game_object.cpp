/*
 * Implements the object tree: each node owns its children and components, caches whether it is
 * active in the hierarchy, and holds an Anchor through which handles learn that it is gone. Inside
 * a world, activity changes go through World::hierarchyChanged, which also attaches parts and runs
 * on-load hooks; outside one only the cached flags change. World poses are not cached but worked
 * out by walking up the parents. Copying takes two passes: build the nodes and an old-to-new
 * table, then redirect handles through it.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

// A handle to a component uses its object's anchor; without an owner this is null and the handle
// reads as none.
Anchor* Component::anchor() const { return owner_ ? owner_->anchor() : nullptr; }

World& Component::world() const {
    assert(owner_ && owner_->world() && "Component::world() on a component that is not in a world (a template?)");
    return *owner_->world();
}

GameObject::GameObject(std::string n) : name(std::move(n)), anchor_(new Anchor) {
    anchor_->object = this;
    // The object's own reference keeps the anchor alive while no handle exists; the destructor
    // gives it up.
    anchor_->retain();
}

GameObject::~GameObject() {
    // Children first, then components, so a component's detach still sees its object.
    children_.clear();
    components_.clear();
    // Must come before release, which may delete the anchor. Handles that remain see the null and
    // read as none.
    anchor_->object = nullptr;
    anchor_->release();
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (world_)
        world_->hierarchyChanged(*this);
    else
        refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Children keep their own active_ while a parent is off, so switching the parent on again restores
// the earlier pattern.
void GameObject::refreshHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && active_;
    for (auto& ch : children_) ch->refreshHierarchy(activeInHierarchy_);
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
    assert(child && !child->parent_ && "addChild with an object that already has a parent");
    GameObject& c = *child;
    c.parent_ = this;
    c.template_ = template_;
    children_.push_back(std::move(child));
    c.refreshHierarchy(activeInHierarchy_);
    if (world_ && !template_) {
        // The whole subtree needs its world before hierarchyChanged, whose attach calls and
        // on-load hooks may ask for it.
        c.forEachInTree([&](GameObject& g) { g.world_ = world_; });
        world_->hierarchyChanged(c);
    }
    return c;
}

// Passes ownership to the caller, or returns null if the pointer is not a direct child. world_ is
// left alone; World::destroyRemoved clears it beforehand.
std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

// Takes one name per turn: "HUD/Score" yields "HUD" with start 4, then "Score" with start 9, which
// ends the loop. Empty and "." parts are skipped, and the first sibling of a given name wins
// without backtracking.
GameObject* GameObject::findPath(const std::string& p) const {
    const GameObject* cur = this;
    std::size_t start = 0;
    while (cur && start < p.size()) {
        std::size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? p.size() : slash + 1;
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name == part) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    assert(c && !c->owner_ && "addComponent with a component that already has an object");
    c->owner_ = this;
    components_.push_back(std::move(c));
    Component& added = *components_.back();
    // If the object is not live the part stays unattached until World::refreshLive finds it on a
    // live object.
    if (world_ && live()) world_->hierarchyChanged(*this); // a late addition joins at once
    return added;
}

int GameObject::callMethod(const std::string& methodName) { return callMethodWith(methodName, nullptr).called; }

GameObject::MethodCalls GameObject::callMethodWith(const std::string& methodName, const SoundClip* clip) {
    MethodCalls calls;
    // Index loop: a called method may add components. It may also remove this
    // object or replace the scene (destroying it): then stop, touching nothing.
    Handle<GameObject> self(this);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const MethodInfo* m = c->type().method(methodName);
        if (!m) continue;
        // A mismatch is counted and skipped, because the function that would be called below is
        // empty for it.
        if (m->takesClip() != (clip != nullptr)) {
            ++calls.mismatched;
            continue;
        }
        if (clip)
            m->callWithClip(*c, *clip);
        else
            m->call(*c);
        // Counted before the handle is tested, so a call that removes the object is still in the
        // total.
        ++calls.called;
        if (!self) break;
    }
    return calls;
}

// Applies each ancestor in turn, nearest first. A child at (1, 0) under a root at (10, 0) with
// rotation 90 and scale 2 becomes (2, 0), then (0, 2), then (10, 2).
WorldPose GameObject::worldPose() const {
    WorldPose p;
    p.position = {local.x, local.y};
    p.rotation = local.rotation;
    p.scaleX = local.scaleX;
    p.scaleY = local.scaleY;
    for (const GameObject* o = parent_; o; o = o->parent_) {
        WorldPose parent;
        parent.position = {o->local.x, o->local.y};
        parent.rotation = o->local.rotation;
        parent.scaleX = o->local.scaleX;
        parent.scaleY = o->local.scaleY;
        p.position = parent.apply(p.position);
        p.rotation += parent.rotation;
        p.scaleX *= parent.scaleX;
        p.scaleY *= parent.scaleY;
    }
    return p;
}

void GameObject::setPosition(Vec2 wp) {
    local.z = 0;
    if (!parent_) {
        local.x = wp.x;
        local.y = wp.y;
        return;
    }
    const WorldPose pp = parent_->worldPose();
    // Undoes WorldPose::apply backwards: for the parent at (10, 0), rotation 90, scale 2, the
    // target (10, 2) gives (0, 2), then (2, 0), then (1, 0).
    Vec2 d = rotated(wp - pp.position, -pp.rotation);
    // A zero scale cannot be divided out, so the unscaled offset is kept.
    local.x = pp.scaleX != 0 ? d.x / pp.scaleX : d.x;
    local.y = pp.scaleY != 0 ? d.y / pp.scaleY : d.y;
}

void GameObject::setRotation(float worldDegrees) {
    // Angles add up along the parents: a wanted 90 under a parent at 30 gives a local 60.
    local.rotation = parent_ ? worldDegrees - parent_->worldPose().rotation : worldDegrees;
}

void GameObject::translate(float dx, float dy) {
    if (!parent_ && local.rotation == 0) { // the common case: a root mover facing its default way
        local.x += dx;
        local.y += dy;
        return;
    }
    const WorldPose p = worldPose();
    // Only the rotation is applied to the step, not the scale: at 90 degrees, (1, 0) moves the
    // object by (0, 1) in the world.
    setPosition(p.position + rotated({dx, dy}, p.rotation));
}

void GameObject::markTemplate() {
    template_ = true;
    for (auto& ch : children_) ch->markTemplate();
}

std::unique_ptr<GameObject> GameObject::cloneNode(RemapTable& table) const {
    // template_, loaded_ and world_ keep their defaults, so a copy of a template is an ordinary
    // object that has not joined a world.
    auto copy = std::make_unique<GameObject>(name);
    copy->tag = tag;
    copy->local = local;
    copy->active_ = active_;
    table[this] = copy.get();
    for (const auto& c : components_) {
        std::unique_ptr<Component> cc = c->type().clone(*c);
        table[c.get()] = cc.get();
        cc->owner_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& ch : children_) {
        auto cch = ch->cloneNode(table);
        // Linked directly rather than through addChild; cloneTree refreshes the activity flags
        // once at the end.
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

// Needs the finished table, since a handle may point to a node copied later. Targets outside the
// tree are not in it and stay as they were, as do handles in fields that were never registered.
void GameObject::remapTree(const RemapTable& table) {
    for (auto& c : components_)
        for (const FieldInfo& f : c->type().fields)
            if (f.remap) f.remap(*c, table);
    for (auto& ch : children_) ch->remapTree(table);
}

std::unique_ptr<GameObject> GameObject::cloneTree() const {
    RemapTable table;
    auto copy = cloneNode(table);
    copy->remapTree(table);
    copy->refreshHierarchy(true);
    return copy;
}

} // namespace engine
