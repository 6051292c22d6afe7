/*
 * Adds one per matching contact call without remembering the object, and rewrites the label from
 * the total every frame.
 */
#include "game/run/score_meneger.hpp"

#include "engine/physics/collider.hpp"
#include "game/core/tags.hpp"

#include <string>

namespace game {

void ScoreMeneger::eachFrame() {
    if (engine::Text* t = scoreDisplay.get()) t->text = std::to_string(score);
}

void ScoreMeneger::onContactBegin(engine::Collider& other) {
    if (other.gameObject().tag == tag::Gear) score += 1;
}

} // namespace game
