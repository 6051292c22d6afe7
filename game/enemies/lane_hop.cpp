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

void LaneHop::Down() { hop(-Yincremet); }

// A jump, not a glide: the animation's own track makes it look like one.
void LaneHop::hop(float dy) {
    const engine::Vec2 at = gameObject().position();
    targePos = {at.x, at.y + dy};
    gameObject().setPosition(targePos);
}

void LaneHop::Partical() {
    playCue(world(), cue::Move);
    spawnEffect(*this, StarVariants);
}

} // namespace game
