#pragma once
// PhysicsSystem: keeps the colliders of live objects in the contact space,
// moves velocity bodies, and after each step hands the contacts to the
// behaviours on each side: begins, then stays, then ends, in id order.
#include "engine/physics/contact_space.hpp"

#include <unordered_set>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class World;
struct BuildSettings;

class PhysicsSystem {
public:
    explicit PhysicsSystem(World& world) : world_(world) {}

    // Layer names and the pairs that never meet, from build.json.
    void configureLayers(const BuildSettings& settings);
    LayerTable& layers() { return space_.layers(); }
    const ContactSpace& space() const { return space_; }

    void add(Collider& c);
    void setLive(Collider& c, bool live);
    // Removed: its contacts end at the next step, then it lets go.
    void retire(Collider& c);
    bool awaitingEnds(const Collider& c) const;
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

    // One fixed step: bodies move, the broadphase follows the transforms, contacts are dispatched.
    void step(float dt);
    void clear();

private:
    int bodyId(Rigidbody& b);
    void dispatch(const std::vector<Pair>& pairs, int kind);

    World& world_;
    ContactSpace space_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> retiring_;
    // Pairs whose begin nobody heard, because one side had been removed earlier
    // in the same step; their end is not heard either.
    std::unordered_set<uint64_t> unmet_;
    std::vector<Rigidbody*> bodies_;
    int nextBody_ = 0;
};

} // namespace engine
