/*
 * Reports whether a behaviour may act, and passes its delayed calls and routines to the world's
 * scheduler under the component's anchor.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

// The owner is tested before it is used, so a behaviour without one gives false.
bool Behaviour::isActiveAndEnabled() const { return enabled && owner() && owner()->live(); }

void Behaviour::invoke(std::function<void()> fn, float seconds) {
    world().scheduler().callLater(anchor(), seconds, std::move(fn));
}

void Behaviour::startRoutine(Routine routine) { world().scheduler().start(anchor(), std::move(routine)); }

} // namespace engine
