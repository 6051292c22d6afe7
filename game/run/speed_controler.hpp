#pragma once
// SpeedControler: puts every spawnable template back to its preset speed.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "game/run/template_slots.hpp"

namespace game {

class SpeedControler : public engine::Behaviour {
public:
    HADAL_COMPONENT(SpeedControler)
    TemplateSlots slots;

    template <class D>
    static void describe(D& d) {
        d.name("SpeedControler");
        TemplateSlots::describe<SpeedControler>(d);
        d.method("SpeedTest", &SpeedControler::SpeedTest);
    }

    void onStart() override { slots.resolve(); }
    // Bound to a control or an animation event of the scene.
    void SpeedTest();
};

} // namespace game
