#pragma once
// transition fades its own sprite in or out in 0.05 steps every 0.05 s of
// game time; radar_script plays the boss warning's radar and fades its
// caption and marker out at the animation's event.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class transition : public engine::Behaviour {
public:
    HADAL_COMPONENT(transition)
    float index = 0; // the opacity on start

    template <class D>
    static void describe(D& d) {
        d.name("transition");
        d.field("index", &transition::index);
        d.method("StartBlackout", &transition::StartBlackout);
        d.method("StartDawn", &transition::StartDawn);
    }

    void onStart() override;
    void StartBlackout(); // fade in ("blackoutstart")
    void StartDawn();     // fade out ("dawnstart")

private:
    engine::Routine blackoutstart();
    engine::Routine dawnstart();
    void setOpacity(float v);
    engine::Handle<engine::SpriteRenderer> sprite;
};

class radar_script : public engine::Behaviour {
public:
    HADAL_COMPONENT(radar_script)
    engine::Handle<engine::Animator> radaranimator;
    engine::Handle<engine::GameObject> radar_text;
    engine::Handle<transition> rad1;
    engine::Handle<engine::GameObject> Enemyyy;
    engine::Handle<transition> rad4;

    template <class D>
    static void describe(D& d) {
        d.name("radar_script");
        d.field("radar_text", &radar_script::radar_text);
        d.field("Enemyyy", &radar_script::Enemyyy);
        d.method("RadarAnim", &radar_script::RadarAnim);
        d.method("Jatemneniya", &radar_script::Jatemneniya);
    }

    void onStart() override;
    void RadarAnim();   // fires "Active_radar"
    void Jatemneniya(); // called by the radar animation's event
};

} // namespace game
