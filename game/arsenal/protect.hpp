#pragma once
// Protect: the bubble's damaging trigger area. Every shootable enemy that
// touches it takes damage and earns score; the area itself stays.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "game/core/actions.hpp"

#include <cstdint>

namespace game {

class ScoreMeneger;

class Protect : public engine::Behaviour {
public:
    HADAL_COMPONENT(Protect)
    static constexpr int32_t kScore = 10; // per enemy touched

    int32_t damage = 1;                          // per touch
    Template Boom;                               // hit effect
    engine::Handle<engine::GameObject> FirePoint; // where the hit effect appears, and its rotation

    template <class D>
    static void describe(D& d) {
        d.name("Protect");
        d.field("damage", &Protect::damage);
        d.field("Boom", &Protect::Boom);
        d.field("FirePoint", &Protect::FirePoint);
    }

    void onStart() override;
    // Each enemy once per contact begin; anything not tagged "Gear" or without an Enemy is ignored.
    void onContactBegin(engine::Collider& hit) override;

private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<ScoreMeneger> meneger;
};

} // namespace game
