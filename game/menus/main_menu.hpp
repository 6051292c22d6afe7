#pragma once
// The menu's scene changes and the way back to it. Every change plays the
// click cue first and happens Timer seconds later, so the click is heard and
// the pressed button is seen before the scene goes.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/time/routine.hpp"

namespace game {

// On the menu scene. The game and the shop follow the menu in build order, so
// they are loaded by their index relative to the menu's own.
class Mein_Menu : public engine::Behaviour {
public:
    HADAL_COMPONENT(Mein_Menu)
    float Timer = 0; // scaled seconds between a press and the change

    template <class D>
    static void describe(D& d) {
        d.name("Mein_Menu");
        d.field("Timer", &Mein_Menu::Timer);
        d.method("SceneGame", &Mein_Menu::SceneGame);
        d.method("Shop", &Mein_Menu::Shop);
        d.method("QuitGame", &Mein_Menu::QuitGame);
    }

    // Starts a run: the scene after the menu.
    void SceneGame();
    // Opens the shop: two scenes after the menu.
    void Shop();
    // Leaves the application.
    void QuitGame();

private:
    engine::Routine SceneGameCorutine();
    engine::Routine ShopCorutine();
    engine::Routine QuitGameCorutine();
};

// On a button in another scene that returns to the menu, also from a paused
// or finished run.
class Back_To_Manu : public engine::Behaviour {
public:
    HADAL_COMPONENT(Back_To_Manu)
    float Timer = 0; // scaled seconds between a press and the change

    template <class D>
    static void describe(D& d) {
        d.name("Back_To_Manu");
        d.field("Timer", &Back_To_Manu::Timer);
        d.method("MenuScene", &Back_To_Manu::MenuScene);
    }

    void MenuScene();

private:
    engine::Routine StartScene();
};

} // namespace game
