/*
 * Turns calls from the hopper's animation into controller triggers, jumps along y and a splash;
 * the controller is looked up in onStart, and without one the trigger calls do nothing.
 */
#include "game/enemies/lane_hop.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/core/cues.hpp"

namespace game {

void LaneHop::onStart() { amiDie.reset(gameObject().getComponent<engine::Animator>()); }

void LaneHop::AnimUp() {
    if (engine::Animator* a = amiDie.get()) a->setTrigger(triggers_->up);
}

void LaneHop::AnimDown() {
    if (engine::Animator* a = amiDie.get()) a->setTrigger(triggers_->down);
}

void LaneHop::Up() { hop(Yincremet); }

// With Yincremet 2, Up passes 2 and this passes -2.
void LaneHop::Down() { hop(-Yincremet); }

void LaneHop::hop(float dy) { targePos = jumpAlongY(gameObject(), dy); }

void LaneHop::Partical() {
    playCue(world(), cue::Move);
    spawnEffect(*this, StarVariants);
}

} // namespace game
