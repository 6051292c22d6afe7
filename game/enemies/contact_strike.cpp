/*
 * Plays out a hazard's touch as a list of steps: strikeOnContact checks the tag, then runStrike
 * walks the caller's order and gives each step the same StrikeParts. The two effect steps return
 * early when what they need is absent and the loop goes on, so a missing effect doesn't hold back
 * the damage or the removal.
 */
#include "game/enemies/contact_strike.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/core/cues.hpp"
#include "game/core/tags.hpp"
#include "game/run/player.hpp"

namespace game {

namespace {

void hitEffect(engine::Behaviour& self, const StrikeParts& parts) {
    // Tested before the list is chosen, so without a player even a hazard with its own hitVariants
    // shows no hit effect.
    if (!parts.player) return; // no submarine was found when the hazard woke up
    const VariantList& list = parts.hitVariants ? *parts.hitVariants : parts.player->HealthVariants;
    if (!parts.hitAt) {
        spawnEffect(self, list);
        return;
    }
    // randomMember may yield none, and then nothing is spawned.
    if (engine::GameObject* t = randomMember(self.world(), list)) self.world().spawn(*t, parts.hitAt->position());
}

void ownEffect(engine::Behaviour& self, const StrikeParts& parts) {
    engine::GameObject* t = parts.effect.get();
    if (!t) return;
    if (parts.effectAt)
        self.world().spawn(*t, *parts.effectAt);
    else
        spawnEffect(self, parts.effect);
}

} // namespace

void runStrike(engine::Behaviour& self, engine::Collider& other, std::span<const StrikeStep> order,
               const StrikeParts& parts) {
    engine::World& world = self.world();
    for (StrikeStep step : order) {
        switch (step) {
        case StrikeStep::HitEffect: hitEffect(self, parts); break;
        case StrikeStep::OwnCue: playCue(world, parts.cue); break;
        case StrikeStep::Effect: ownEffect(self, parts); break;
        case StrikeStep::HitCue: playCue(world, cue::HitPlayer); break;
        case StrikeStep::Shake: cameraShake(parts.camAnim); break;
        case StrikeStep::Damage:
            // The touched object's own Player, not the one found by type: a touch
            // of something without a Player hurts nobody, and the hazard still goes.
            if (Player* p = other.gameObject().getComponent<Player>()) p->health -= parts.damage;
            break;
        // The three orders in the header all end here, so the other steps run while the hazard and
        // its markers have not yet been removed.
        case StrikeStep::Remove: world.remove(self.gameObject()); break;
        }
    }
}

bool strikeOnContact(engine::Behaviour& self, engine::Collider& other, std::span<const StrikeStep> order,
                     const StrikeParts& parts) {
    if (other.gameObject().tag != tag::Player) return false;
    runStrike(self, other, order, parts);
    return true;
}

} // namespace game
