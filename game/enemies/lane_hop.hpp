#pragma once
// The lane hop: a lane change driven wholly by the hopper's animation. The
// animation calls AnimUp/AnimDown to start its hop clip, Up/Down at the frame
// where the hopper lands one lane over, and Partical for the splash. Code
// never picks a direction, counts hops or keeps the hopper inside the lanes.
// Every hopper runs the same hop; only its two triggers differ.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"
#include "game/core/actions.hpp"

namespace game {

struct HopTriggers {
    const char* up;
    const char* down;
};

inline constexpr HopTriggers kPirateHop{"TriggerUp", "TriggerDown"};
inline constexpr HopTriggers kHammerheadHop{"Hammerhead_Up", "Hammerhead_down"};

class LaneHop : public engine::Behaviour {
public:
    VariantList StarVariants; // splash effects; Partical spawns one
private:
    engine::Vec2 targePos{0, 0}; // the last hop's target
public:
    float Yincremet = 0; // one lane, world units

    template <class D>
    static void describe(D& d) {
        d.field("StarVariants", &LaneHop::StarVariants, engine::nonEmpty());
        d.field("Yincremet", &LaneHop::Yincremet);
        d.method("AnimUp", &LaneHop::AnimUp);
        d.method("AnimDown", &LaneHop::AnimDown);
        d.method("Up", &LaneHop::Up);
        d.method("Down", &LaneHop::Down);
        d.method("Partical", &LaneHop::Partical);
    }

    void onStart() override;

    void AnimUp();   // fires the up trigger on the own controller
    void AnimDown(); // fires the down trigger
    void Up();       // one lane up at once, from where the hopper stands
    void Down();
    void Partical(); // "Move", then a random splash at the hopper, unturned

    engine::Vec2 target() const { return targePos; }

protected:
    explicit LaneHop(const HopTriggers& triggers) : triggers_(&triggers) {}

private:
    void hop(float dy);

    engine::Handle<engine::Animator> amiDie; // the controller on this object
    const HopTriggers* triggers_;
};

} // namespace game
