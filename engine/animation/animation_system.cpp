/*
 * Keeps the list of live animators and updates each once per advance, in the order they were
 * added. An update may add or remove animators or clear the whole list, so removal during a pass
 * only blanks the slot, and a generation counter tells the loop that the list was cleared. The
 * system does not own the animators; it holds plain pointers that must be removed before the
 * animator dies.
 */
#include "engine/animation/animation_system.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {}

AnimationSystem::~AnimationSystem() { clear(); }

// Created on first use, so a world that never asks for an animation builds no library.
AnimationLibrary& AnimationSystem::library() {
    if (!library_) library_ = std::make_unique<AnimationLibrary>(world_.resources());
    return *library_;
}

void AnimationSystem::add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    // Erasing here would shift the later animators down one place and make the loop skip one.
    if (advancing_)
        *it = nullptr; // the advance loop compacts
    else
        animators_.erase(it);
}

void AnimationSystem::advance(float dt) {
    assert(!advancing_ && "AnimationSystem::advance called from inside an animation event");
    advancing_ = true;
    const uint32_t generation = generation_;
    // The count is fixed at the start, so an animator added during the pass gets its first update
    // in the next one. One removed and added again goes to the end of the list and also waits.
    const std::size_t count = animators_.size();
    // The size test covers a list that shrank in a clear; the generation test stops the pass even
    // if the list has been refilled since.
    for (std::size_t i = 0; i < count && i < animators_.size() && generation == generation_; ++i)
        if (Animator* a = animators_[i]) a->update(dt);
    advancing_ = false;
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

// Each animator's pointer back is cut, so none is left pointing at a system that is being
// destroyed.
void AnimationSystem::clear() {
    for (Animator* a : animators_)
        if (a) a->system_ = nullptr;
    animators_.clear();
    ++generation_;
}

// Blanked slots are left out, so the count is right in the middle of a pass too.
std::size_t AnimationSystem::animatorCount() const {
    return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

} // namespace engine
