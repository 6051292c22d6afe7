#pragma once
// Player: the submarine. It steps between lanes, turns `health` into hearts
// and the death bool, picks up repair kits, and ends the run when its death
// animation calls NewGameOver. While the game-over panel shows, the hearts
// read empty and the submarine stays gone, whatever `health` the game over left.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/image.hpp"
#include "game/core/actions.hpp"
#include "game/run/money_meneger.hpp"
#include "game/run/score_meneger.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Touch;

class Player : public engine::Behaviour {
public:
    HADAL_COMPONENT(Player)
    VariantList StarVariants;   // one spawned at every accepted lane step
    VariantList HealthVariants; // hit effects that enemies spawn
    float Yincerement = 0;      // one lane step, world units
    float speed = 0;            // lane movement, world units per second
    float maxHeight = 0;        // a step up only while y is below this
    float minHeight = 0;        // a step down only while y is above this
    int32_t health = 0;         // hearts left; no lower bound
    int32_t numOfHearts = 0;    // capacity; health is cut to it every frame
    std::vector<engine::Handle<engine::Image>> hearts;
    std::string fullHeart;  // sprite of a heart still there
    std::string emptyHeart; // sprite of a lost heart
    engine::Handle<ScoreMeneger> sm;
    engine::Handle<MoneyMeneger> cm;
    engine::Handle<engine::GameObject> Death;         // the game-over panel
    engine::Handle<engine::GameObject> AudioMenegerr; // the run's music; off at game over
    engine::Handle<engine::GameObject> spawner;       // the level director, switched on at start

    template <class D>
    static void describe(D& d) {
        d.name("Player");
        d.field("StarVariants", &Player::StarVariants, engine::nonEmpty());
        d.field("HealthVariants", &Player::HealthVariants, engine::nonEmpty());
        d.field("Yincerement", &Player::Yincerement);
        d.field("speed", &Player::speed);
        d.field("maxHeight", &Player::maxHeight);
        d.field("minHeight", &Player::minHeight);
        d.field("health", &Player::health);
        d.field("numOfHearts", &Player::numOfHearts);
        d.field("hearts", &Player::hearts);
        d.field("fullHeart", &Player::fullHeart);
        d.field("emptyHeart", &Player::emptyHeart);
        d.field("sm", &Player::sm);
        d.field("cm", &Player::cm);
        d.field("Death", &Player::Death);
        d.field("AudioMenegerr", &Player::AudioMenegerr);
        d.field("spawner", &Player::spawner);
        d.method("ButtonUp", &Player::ButtonUp);
        d.method("ButtonDown", &Player::ButtonDown);
        d.method("NewGameOver", &Player::NewGameOver);
    }

    void onStart() override;
    void eachFrame() override;
    void onContactBegin(engine::Collider& other) override;

    void ButtonUp();
    void ButtonDown();
    void Helth();
    void NewGameOver();

    engine::Vec2 target() const { return targetPos; }

private:
    void PlayerScore();
    bool gameOverShown() const;
    void showWreck(bool over);

    engine::Vec2 targetPos{0, 0};
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<engine::Animator> amiDie;
    engine::Handle<Touch> touch;
    bool wreckHidden_ = false; // the submarine's sprite is hidden behind the game-over panel
};

} // namespace game
