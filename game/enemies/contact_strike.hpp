#pragma once
// The contact strike: what a hazard that is used up by touching the submarine
// does at that touch. Every such hazard runs the same seven steps; only their
// order, the cue, the effect and where the effects appear differ, so each
// hazard passes its own order and parts.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "game/core/actions.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace game {

class Player;

enum class StrikeStep {
    HitEffect, // H: a random hit effect (the submarine's HealthVariants) at the hazard, unturned
    OwnCue,    // N: the hazard's own cue
    Effect,    // E: the hazard's effect template at the hazard (or at its marker)
    HitCue,    // P: "HitPlayer"
    Shake,     // S: camera shake
    Damage,    // D: the touched Player loses `damage` health
    Remove,    // R: the hazard's own object goes, with its children
};

// Fast fish and drifting puffer: the hit effect comes first.
inline constexpr StrikeStep kHitEffectFirst[] = {StrikeStep::HitEffect, StrikeStep::OwnCue, StrikeStep::Effect,
                                                 StrikeStep::HitCue,    StrikeStep::Shake,  StrikeStep::Damage,
                                                 StrikeStep::Remove};
// Mines, the up-and-down puffer and the ramming pirate: their own cue and effect come first.
inline constexpr StrikeStep kOwnCueFirst[] = {StrikeStep::OwnCue, StrikeStep::Effect, StrikeStep::HitEffect,
                                              StrikeStep::HitCue, StrikeStep::Shake,  StrikeStep::Damage,
                                              StrikeStep::Remove};
// Projectiles (the enemies' and the boss's): the hit effect and its cue, the
// shake, then their own burst and cue.
inline constexpr StrikeStep kProjectileHit[] = {StrikeStep::HitEffect, StrikeStep::HitCue, StrikeStep::Shake,
                                                StrikeStep::Effect,    StrikeStep::OwnCue, StrikeStep::Damage,
                                                StrikeStep::Remove};

// What the steps use; references are read only during the strike.
struct StrikeParts {
    Player* player;                                  // found by type; H reads its HealthVariants, none: no H
    const std::string& cue;                          // N; a name that matches no cue plays nothing
    const Template& effect;                          // E
    int32_t damage;                                  // D
    const engine::Handle<engine::Animator>& camAnim; // S
    // E at this marker's position and rotation; none: at the hazard, unturned.
    const engine::GameObject* effectAt = nullptr;
    // H from this list instead of the player's HealthVariants (a projectile's own stars).
    const VariantList* hitVariants = nullptr;
    // H at this object's position (unturned) instead of the hazard's.
    const engine::GameObject* hitAt = nullptr;
};

// Runs the steps in the given order, each once, whatever the tag of `other`.
void runStrike(engine::Behaviour& self, engine::Collider& other, std::span<const StrikeStep> order,
               const StrikeParts& parts);

// The contact-begin rule: strikes only when `other`'s object is tagged exactly
// "Player" ("Protected" and every other tag do nothing). Returns whether it struck.
bool strikeOnContact(engine::Behaviour& self, engine::Collider& other, std::span<const StrikeStep> order,
                     const StrikeParts& parts);

} // namespace game
