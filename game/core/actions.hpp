#pragma once
// The handful of operations every behaviour shares: cues, camera shake,
// spawned effects, random members of variant lists.
#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"

#include <string>
#include <vector>

namespace engine {
class Animator;
class World;
} // namespace engine

namespace game {

using Template = engine::Handle<engine::GameObject>;
using VariantList = std::vector<Template>;

// Switches a referenced object on or off; a reference to nothing is skipped.
inline void show(const engine::Handle<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

// Plays the audio source of the live object named `cue` from its start; a missing cue plays nothing.
void playCue(engine::World& world, const std::string& cue);
void stopCue(engine::World& world, const std::string& cue);

// The animator of the object tagged "MainCamera", or none; resolve it once on start.
engine::Handle<engine::Animator> findCameraAnimator(engine::World& world);
// Fires "shake" on the camera's animator; nothing when there is none.
void cameraShake(const engine::Handle<engine::Animator>& camAnim);

// A uniformly random member of the list (none for an empty list).
engine::GameObject* randomMember(engine::World& world, const VariantList& list);

// Spawns a template, or a random member of a list, at the behaviour's own position.
engine::GameObject* spawnEffect(engine::Behaviour& at, const Template& effect);
engine::GameObject* spawnEffect(engine::Behaviour& at, const VariantList& variants);
// Spawns a random member of the list at the marker's position and heading;
// nothing for no marker or an empty list.
engine::GameObject* spawnAtMarker(engine::World& world, const VariantList& list, const engine::GameObject* marker);

// Moves the object by dy along y at once, keeping x (z = 0): a jump, not a
// glide; an animation track makes it look like one. Returns where it is now.
engine::Vec2 jumpAlongY(engine::GameObject& object, float dy);

} // namespace game
