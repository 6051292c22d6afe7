/*
 * Each behaviour acts from onStart: the markers spawn their template at once, while Destroy
 * schedules a delayed removal.
 */
#include "game/arsenal/spawn_markers.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {

namespace {
void spawnHere(engine::Behaviour& marker, const Template& what) {
    // An unset template spawns nothing and leaves the marker in place.
    if (engine::GameObject* t = what.get()) marker.world().spawn(*t, marker.gameObject().position());
}
} // namespace

void Point::onStart() { spawnHere(*this, gear); }

void PointBullet::onStart() { spawnHere(*this, BulletAmmo); }

void Destroy::onStart() { invoke(&Destroy::DestroyAmmo, destroyTime); }

void Destroy::DestroyAmmo() { world().remove(gameObject()); }

} // namespace game
