#pragma once
// The boss's health (Boss_Enemy), the health bar shared with Health
// (HealthBarBeheviar) and the bar's hit animation (Sliderman).
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/slider.hpp"
#include "game/core/actions.hpp"
#include "game/run/score_meneger.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class HealthBarBeheviar : public engine::Behaviour {
public:
    HADAL_COMPONENT(HealthBarBeheviar)
    engine::Handle<engine::Slider> Slider;
    engine::Color Low;   // fill colour at the slider's minimum
    engine::Color Hight; // fill colour at its maximum

    template <class D>
    static void describe(D& d) {
        d.name("HealthBarBeheviar");
        d.field("Slider", &HealthBarBeheviar::Slider);
        d.field("Low", &HealthBarBeheviar::Low);
        d.field("Hight", &HealthBarBeheviar::Hight);
    }

    // Shows the bar only below full health and tints its fill by the health left.
    void SetHealth(float health, float maxHealth);
};

class Sliderman : public engine::Behaviour {
public:
    HADAL_COMPONENT(Sliderman)
    engine::Handle<engine::Animator> rand;

    template <class D>
    static void describe(D& d) {
        d.name("Sliderman");
        d.method("AnimationSlider", &Sliderman::AnimationSlider);
    }

    void onStart() override;
    void AnimationSlider(); // fires "attack_slider"
};

class Boss_Enemy : public engine::Behaviour {
public:
    HADAL_COMPONENT(Boss_Enemy)
    engine::Handle<engine::GameObject> DeadPoint;
    int32_t health = 1; // MaxHitpoints from start; may go below 0
    std::string Namer;  // death cue
    Template effectBoom;
    engine::Handle<engine::GameObject> chil; // carries the bar's Sliderman
    engine::Handle<Sliderman> gren;
    int32_t MaxHitpoints = 0;
    engine::Handle<HealthBarBeheviar> Healthbar;
    engine::Handle<engine::GameObject> electrik; // on from the electric stage, never off
    engine::Handle<engine::GameObject> sliderrr; // the bar's object, hidden at death

    template <class D>
    static void describe(D& d) {
        d.name("Boss_Enemy");
        d.field("DeadPoint", &Boss_Enemy::DeadPoint);
        d.field("health", &Boss_Enemy::health);
        d.field("Namer", &Boss_Enemy::Namer);
        d.field("effectBoom", &Boss_Enemy::effectBoom);
        d.field("chil", &Boss_Enemy::chil);
        d.field("MaxHitpoints", &Boss_Enemy::MaxHitpoints);
        d.field("Healthbar", &Boss_Enemy::Healthbar);
        d.field("electrik", &Boss_Enemy::electrik);
        d.field("sliderrr", &Boss_Enemy::sliderrr);
        d.method("Die", &Boss_Enemy::Die);
    }

    void onStart() override;
    void TakeDamage(int32_t damage);
    void Die(); // called by the death animation

private:
    engine::Handle<engine::Animator> animatorBoss;
    engine::Handle<ScoreMeneger> scoremeneger;
    std::optional<engine::WorldPose> deathPose_; // DeadPoint's pose at the first Die of a frame
};

} // namespace game
