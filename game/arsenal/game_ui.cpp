#include "game/arsenal/game_ui.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/arsenal/protect_skill.hpp"
#include "game/core/actions.hpp"

#include <fmt/format.h>

#include <cmath>

namespace game {

std::string GameUi::label(float progress) {
    // Whole floats print as plain digits ("50", "0"); 0.01 steps make each number show twice.
    return fmt::format("{}", std::floor(progress * 50.0f));
}

bool GameUi::empties(float start, float decrease, float min) {
    float interval = start;
    for (float level = 1; level > 0; level = level - kStep) {
        if (!(interval > min)) return false; // NaN stops it too
        interval = interval - decrease;
    }
    return true;
}

void GameUi::onStart() {
    progress = 1;
    prote.reset(skill ? skill->getComponent<Protect_Skill>() : nullptr);
}

void GameUi::eachFrame() {
    if (engine::Image* img = CircleImg.get()) img->setFillAmount(progress);
    if (engine::Text* t = txtProgress.get()) t->text = label(progress);
    if (engine::RectTransform* fx = FxHolder.get()) fx->rotation = -360.0f * progress;
    if (tochka != 1) return;
    TimerProssec();
    show(textobject, true);
    show(particaleffect, true);
    if (progress > 0) return;
    // Empty: the skill is ready again and the meter shows full.
    tochka = 0;
    progress = 1;
    if (Protect_Skill* p = prote.get()) p->point = 1;
    show(textobject, false);
    show(particaleffect, false);
    startTimeBtwSpawn = kResetInterval; // timeBtwSpawn keeps what is left of the last step
}

void GameUi::TimerProssec() {
    const float dt = world().clock().deltaTime();
    // No game time passes in a pause, so a due step waits for the game to run again.
    if (dt <= 0) return;
    if (timeBtwSpawn > 0) {
        timeBtwSpawn = timeBtwSpawn - dt;
        return;
    }
    timeBtwSpawn = startTimeBtwSpawn; // the interval before this step's shrink
    if (startTimeBtwSpawn > minTime) {
        startTimeBtwSpawn = startTimeBtwSpawn - decreaseTime;
        progress = progress - kStep;
    }
}

} // namespace game
