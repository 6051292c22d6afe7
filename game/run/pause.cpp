#include "game/run/pause.hpp"

#include "engine/core/world.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"
#include "game/core/scenes.hpp"
#include "game/core/settings_keys.hpp"
#include "game/run/player.hpp"

#include <string>

namespace game {

void Resume::onStart() { player.reset(world().findObjectOfType<Player>()); }

void Resume::eachFrame() {
    // A player who switches away comes back to a paused game; regaining focus
    // resumes nothing, the player presses resume when ready.
    const engine::Input& in = world().ui().input();
    if (!in.focusChangedThisFrame() || in.focused()) return;
    if (GameIsPaused || leaving_ || world().clock().timeScale != 1.0f || gameOverShown()) return;
    Pause();
}

void Resume::MengerPause() {
    // With keys bound to the pause button it can be pressed over the game-over
    // panel; pausing and resuming there would run the finished run on behind it.
    if (gameOverShown()) return;
    playCue(world(), cue::Clik);
    if (GameIsPaused)
        Proceed();
    else
        Pause();
}

void Resume::Proceed() {
    playCue(world(), cue::Clik);
    show(pauseMenuUI, false);
    world().clock().timeScale = 1;
    GameIsPaused = false;
}

void Resume::Pause() {
    show(pauseMenuUI, true);
    world().clock().timeScale = 0;
    GameIsPaused = true;
}

void Resume::MenuScene() { startRoutine(StartScene()); }

void Resume::Scene() { startRoutine(StartNewScene()); }

engine::Routine Resume::StartScene() {
    leaving_ = true;
    playCue(world(), cue::Clik);
    world().clock().timeScale = 1;
    co_await engine::wait(Timer);
    if (!world().scenes().load(std::string(scene::MeinMenu))) leaving_ = false;
}

engine::Routine Resume::StartNewScene() {
    leaving_ = true;
    playCue(world(), cue::Clik);
    world().clock().timeScale = 1;
    co_await engine::wait(Timer);
    engine::SceneManager& scenes = world().scenes();
    if (!scenes.load(scenes.activeIndex())) leaving_ = false;
}

bool Resume::gameOverShown() {
    // The submarine may be switched on after this started (the chosen one of several).
    if (!player) player.reset(world().findObjectOfType<Player>());
    const Player* p = player.get();
    const engine::GameObject* panel = p ? p->Death.get() : nullptr;
    return panel && panel->live();
}

void Restart::onStart() { ShowScore(); }

void Restart::ShowScore() {
    if (engine::Text* t = score.get())
        if (const ScoreMeneger* s = sm.get()) t->text = std::to_string(s->score);
    // Only the number: the caption beside it is a label of its own, in the player's language.
    if (engine::Text* t = bestScore.get()) t->text = std::to_string(world().store().getInt(key::Score));
}

void Restart::Restarter() {
    playCue(world(), cue::Clik);
    show(Death, false);
    world().clock().timeScale = 1;
}

} // namespace game
