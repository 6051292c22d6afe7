#pragma once
// GameUi: the skill's circular charge meter. After the bubble drops it counts
// from full to empty in 0.01 steps, each step's interval a little shorter
// than the last, and then makes the skill ready again.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <cstdint>
#include <string>

namespace game {

class Protect_Skill;

class GameUi : public engine::Behaviour {
public:
    HADAL_COMPONENT(GameUi)
    // Every countdown after the first starts at this interval.
    static constexpr float kResetInterval = 2.0f;
    static constexpr float kStep = 0.01f;

    engine::Handle<engine::RectTransform> FxHolder; // turned with the meter
    engine::Handle<engine::Image> CircleImg;        // fill 1 = full, 0 = empty
    engine::Handle<engine::Text> txtProgress;       // the meter's number
    float progress = 1;                             // set to 1 on start, whatever the scene holds
    float startTimeBtwSpawn = 0;                    // the current step interval, seconds
    float decreaseTime = 0;                         // the interval shrinks by this after each step
    float minTime = 0;                              // steps happen only while the interval is above this
    int32_t tochka = 0;                             // 1: counting down; 0: idle
    engine::Handle<engine::GameObject> skill;       // carries the Protect_Skill
    engine::Handle<Protect_Skill> prote;            // taken on start
    engine::Handle<engine::GameObject> textobject;     // shown while counting down
    engine::Handle<engine::GameObject> particaleffect; // shown while counting down

    template <class D>
    static void describe(D& d) {
        d.name("GameUi");
        d.field("FxHolder", &GameUi::FxHolder);
        d.field("CircleImg", &GameUi::CircleImg);
        d.field("txtProgress", &GameUi::txtProgress);
        d.field("progress", &GameUi::progress);
        d.field("startTimeBtwSpawn", &GameUi::startTimeBtwSpawn);
        d.field("decreaseTime", &GameUi::decreaseTime);
        d.field("minTime", &GameUi::minTime);
        d.field("tochka", &GameUi::tochka);
        d.field("skill", &GameUi::skill);
        d.field("textobject", &GameUi::textobject);
        d.field("particaleffect", &GameUi::particaleffect);
        d.method("TimerProssec", &GameUi::TimerProssec);
    }

    void onStart() override;
    void eachFrame() override;
    // The countdown's step timer; the each-frame step calls it while counting down.
    void TimerProssec();

    // The number the meter shows for a level: the level's fiftieths, rounded down.
    static std::string label(float progress);
    // Whether a countdown that starts at this interval reaches empty: the interval
    // must still be above minTime at each of the steps it takes, or the meter stops
    // part-way for good and the skill never comes back. Worked out in the meter's own
    // single-precision steps, so it is roughly start - 100 x decreaseTime > minTime.
    static bool empties(float start, float decreaseTime, float minTime);

private:
    float timeBtwSpawn = 0; // seconds left until the next step
};

} // namespace game
