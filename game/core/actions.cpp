/*
 * Helpers that look things up in the world, act on them and keep no state between calls. Cues are
 * searched by name on each call, while the camera's animator is found once and handed back in as a
 * handle. Both list-based spawns draw through randomMember, and a name, handle or template that
 * resolves to nothing ends the call quietly.
 */
#include "game/core/actions.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "engine/services/random.hpp"
#include "game/core/tags.hpp"

namespace game {

void playCue(engine::World& world, const std::string& cue) {
    if (engine::GameObject* o = world.findByName(cue))
        if (auto* source = o->getComponent<engine::AudioSource>()) source->play();
}

void stopCue(engine::World& world, const std::string& cue) {
    if (engine::GameObject* o = world.findByName(cue))
        if (auto* source = o->getComponent<engine::AudioSource>()) source->stop();
}

engine::Handle<engine::Animator> findCameraAnimator(engine::World& world) {
    engine::GameObject* cam = world.findByTag(tag::MainCamera);
    return engine::Handle<engine::Animator>(cam ? cam->getComponent<engine::Animator>() : nullptr);
}

void cameraShake(const engine::Handle<engine::Animator>& camAnim) {
    if (engine::Animator* a = camAnim.get()) a->setTrigger("shake");
}

engine::GameObject* randomMember(engine::World& world, const VariantList& list) {
    // Leaves before the draw, so an empty list uses up no random number.
    if (list.empty()) return nullptr;
    // Three entries must give 0, 1 or 2, so this relies on range leaving out its upper end.
    const int32_t i = world.random().range(0, static_cast<int32_t>(list.size()));
    return list[static_cast<std::size_t>(i)].get();
}

engine::GameObject* spawnEffect(engine::Behaviour& at, const Template& effect) {
    engine::GameObject* t = effect.get();
    if (!t) return nullptr;
    return &at.world().spawn(*t, at.gameObject().position());
}

engine::GameObject* spawnEffect(engine::Behaviour& at, const VariantList& variants) {
    engine::GameObject* t = randomMember(at.world(), variants);
    if (!t) return nullptr;
    return &at.world().spawn(*t, at.gameObject().position());
}

engine::GameObject* spawnAtMarker(engine::World& world, const VariantList& list, const engine::GameObject* marker) {
    // Tested before the draw, so a missing marker does not advance the random sequence.
    if (!marker) return nullptr;
    engine::GameObject* t = randomMember(world, list);
    return t ? &world.spawn(*t, *marker) : nullptr;
}

engine::Vec2 jumpAlongY(engine::GameObject& object, float dy) {
    const engine::Vec2 at = object.position();
    // A step from the present height: y = 2 with dy = -3 lands at -1.
    const engine::Vec2 to{at.x, at.y + dy};
    object.setPosition(to);
    return to;
}

} // namespace game
