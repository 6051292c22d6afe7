/*
 * Carries one charge through two button calls and a delayed one: ActiveProtected raises the
 * bubble, TimemerProtected spends point and schedules FalseProtected, which reverses the raise and
 * sets the meter's tochka to 1. Each handle is tested on its own, so an unset one skips only its
 * step.
 */
#include "game/arsenal/protect_skill.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/arsenal/game_ui.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"
#include "game/run/fades.hpp"
#include "game/run/player_tag.hpp"

namespace game {

void Protect_Skill::onStart() {
    playertag.reset(world().findObjectOfType<Player_Tag>());
    protection.reset(bubble ? bubble->getComponent<transition>() : nullptr);
    ui.reset(game ? game->getComponent<GameUi>() : nullptr);
}

void Protect_Skill::ActiveProtected() {
    if (point != 1) return;
    show(boxTrigger, true);
    if (transition* t = protection.get()) t->StartBlackout();
    show(particaleffeckted, true);
    if (Player_Tag* p = playertag.get()) p->TagProtect();
}

void Protect_Skill::TimemerProtected() {
    // Same gate as ActiveProtected: once point has gone from 1 to 0, another press neither
    // schedules a second drop nor takes point below 0.
    if (point != 1) return;
    playCue(world(), cue::StadiyaBossElectro);
    invoke(&Protect_Skill::FalseProtected, Timer); // scaled time: a pause stretches the bubble
    point = point - 1;
}

// The cue is shared with the boss's electric stage; this stops it whoever started it.
void Protect_Skill::FalseProtected() {
    stopCue(world(), cue::StadiyaBossElectro);
    if (transition* t = protection.get()) t->StartDawn();
    if (Player_Tag* p = playertag.get()) p->TagPlayer();
    show(boxTrigger, false);
    show(particaleffeckted, false);
    if (GameUi* meter = ui.get()) meter->tochka = 1;
}

} // namespace game
