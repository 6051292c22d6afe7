#pragma once
// Protect_Skill: the submarine's protective bubble. A press of the skill
// button while the skill is ready raises the bubble for Timer seconds; while
// it is up the submarine is tagged "Protected" and the bubble's trigger area
// hurts what it touches. When it drops, the GameUi meter counts down and makes
// the skill ready again.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"

#include <cstdint>

namespace game {

class GameUi;
class Player_Tag;
class transition;

class Protect_Skill : public engine::Behaviour {
public:
    HADAL_COMPONENT(Protect_Skill)
    engine::Handle<engine::GameObject> bubble;            // the bubble's sprite, with a transition
    engine::Handle<transition> protection;                // bubble's fade, taken on start
    engine::Handle<engine::GameObject> game;              // carries the GameUi meter
    engine::Handle<GameUi> ui;                            // taken on start
    engine::Handle<engine::GameObject> boxTrigger;        // the damaging area, on only while the bubble is up
    engine::Handle<engine::GameObject> particaleffeckted; // shown only while the bubble is up
    int32_t point = 0;                                    // 1: ready; 0: used, waiting for the meter
    float Timer = 0;                                      // how long the bubble stays up, seconds of game time

    template <class D>
    static void describe(D& d) {
        d.name("Protect_Skill");
        d.field("bubble", &Protect_Skill::bubble);
        d.field("game", &Protect_Skill::game);
        d.field("boxTrigger", &Protect_Skill::boxTrigger);
        d.field("particaleffeckted", &Protect_Skill::particaleffeckted);
        d.field("point", &Protect_Skill::point);
        d.field("Timer", &Protect_Skill::Timer);
        d.method("ActiveProtected", &Protect_Skill::ActiveProtected);
        d.method("TimemerProtected", &Protect_Skill::TimemerProtected);
        d.method("FalseProtected", &Protect_Skill::FalseProtected);
    }

    void onStart() override;

    // Both on the skill button, in this order: the second uses up the charge,
    // after which the first would do nothing.
    void ActiveProtected();  // raises the bubble
    void TimemerProtected(); // starts its clock and uses the charge
    // Drops the bubble and starts the meter; run by the delayed call of TimemerProtected.
    void FalseProtected();

private:
    engine::Handle<Player_Tag> playertag;
};

} // namespace game
