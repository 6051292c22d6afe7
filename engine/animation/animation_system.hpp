#pragma once
// AnimationSystem: the world's animators and the animation assets they share.
// World advances it once a frame with the scaled frame time.
#include "engine/animation/animation_library.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Animator;
class World;

class AnimationSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Every running animator, in the order they joined. Animators that join
    // during this (from an event) start next frame; those that leave are skipped.
    void advance(float dt);
    // Forgets every animator (the scene is going); the loaded assets stay.
    void clear();

    AnimationLibrary& library();
    World& world() { return world_; }
    std::size_t animatorCount() const;

private:
    friend class Animator;
    void add(Animator* a);
    void remove(Animator* a);

    World& world_;
    std::unique_ptr<AnimationLibrary> library_;
    std::vector<Animator*> animators_; // null where one left during advance
    bool advancing_ = false;
    uint32_t generation_ = 0; // bumped by clear(), so an advance notices a scene change under it
};

} // namespace engine
