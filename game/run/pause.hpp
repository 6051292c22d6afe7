#pragma once
// The controls around a run: Resume pauses and resumes and makes the two
// delayed scene changes (back to the menu, a fresh run); Restart is the
// game-over panel's score label and its button that lets the run go on;
// Advertising is an empty marker the scenes carry.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/text.hpp"
#include "game/run/score_meneger.hpp"

namespace game {

class Player;

class Resume : public engine::Behaviour {
public:
    HADAL_COMPONENT(Resume)
    bool GameIsPaused = false;               // true while the pause menu is open
    engine::Handle<engine::GameObject> pauseMenuUI;
    float Timer = 0;                         // scaled seconds between a scene-change press and the load

    template <class D>
    static void describe(D& d) {
        d.name("Resume");
        d.field("GameIsPaused", &Resume::GameIsPaused);
        d.field("pauseMenuUI", &Resume::pauseMenuUI);
        d.field("Timer", &Resume::Timer);
        d.method("MengerPause", &Resume::MengerPause);
        d.method("MenuScene", &Resume::MenuScene);
        d.method("Scene", &Resume::Scene);
    }

    void onStart() override;
    // Pauses the run when the window loses focus.
    void eachFrame() override;

    // The pause button and the pause menu's resume button; also the continue.
    void MengerPause();
    // Back to the menu after Timer seconds.
    void MenuScene();
    // A fresh run (the active scene again) after Timer seconds.
    void Scene();

private:
    void Proceed();
    void Pause();
    engine::Routine StartScene();
    engine::Routine StartNewScene();
    bool gameOverShown();

    engine::Handle<Player> player;
    bool leaving_ = false; // a scene change is on its way
};

class Restart : public engine::Behaviour {
public:
    HADAL_COMPONENT(Restart)
    engine::Handle<engine::Text> score;
    engine::Handle<ScoreMeneger> sm;
    engine::Handle<engine::GameObject> Death; // the game-over panel
    engine::Handle<engine::Text> bestScore;   // the stored best's number, beside this run's score

    template <class D>
    static void describe(D& d) {
        d.name("Restart");
        d.field("score", &Restart::score);
        d.field("sm", &Restart::sm);
        d.field("Death", &Restart::Death);
        d.field("bestScore", &Restart::bestScore);
        d.method("Restarter", &Restart::Restarter);
        d.method("ShowScore", &Restart::ShowScore);
    }

    // Runs at the run's first game over, when the panel first shows.
    void onStart() override;
    // Writes the labels from the score of this moment and the stored best;
    // the game over calls it every time it shows the panel, not only the first.
    void ShowScore();
    // Hides the panel and restarts time; reloads nothing.
    void Restarter();
};

class Advertising : public engine::Behaviour {
public:
    HADAL_COMPONENT(Advertising)

    template <class D>
    static void describe(D& d) {
        d.name("Advertising");
    }
};

} // namespace game
