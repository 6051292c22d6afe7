#include "game/menus/main_menu.hpp"

#include "engine/core/world.hpp"
#include "engine/services/scene_manager.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"
#include "game/core/scenes.hpp"

#include <string>

namespace game {

namespace {
// The game scene sits right after the menu, the shop after the game.
constexpr int kGameOffset = 1;
constexpr int kShopOffset = 2;
} // namespace

void Mein_Menu::SceneGame() { startRoutine(SceneGameCorutine()); }

void Mein_Menu::Shop() { startRoutine(ShopCorutine()); }

void Mein_Menu::QuitGame() { startRoutine(QuitGameCorutine()); }

engine::Routine Mein_Menu::SceneGameCorutine() {
    playCue(world(), cue::Clik);
    co_await engine::wait(Timer);
    engine::SceneManager& scenes = world().scenes();
    scenes.load(scenes.activeIndex() + kGameOffset);
}

engine::Routine Mein_Menu::ShopCorutine() {
    playCue(world(), cue::Clik);
    co_await engine::wait(Timer);
    engine::SceneManager& scenes = world().scenes();
    scenes.load(scenes.activeIndex() + kShopOffset);
}

engine::Routine Mein_Menu::QuitGameCorutine() {
    playCue(world(), cue::Clik);
    co_await engine::wait(Timer);
    world().quit();
}

void Back_To_Manu::MenuScene() { startRoutine(StartScene()); }

engine::Routine Back_To_Manu::StartScene() {
    playCue(world(), cue::Clik);
    // The press may come from a paused or finished run, whose clock stands still.
    world().clock().timeScale = 1;
    co_await engine::wait(Timer);
    world().scenes().load(std::string(scene::MeinMenu));
}

} // namespace game
