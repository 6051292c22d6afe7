#include "game/boss/boss_health.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/cues.hpp"
#include "game/enemies/enemy_health.hpp"

namespace game {

namespace {

// Below this the boss is in its electric stage.
constexpr int32_t kElectricBelow = 20;
constexpr int32_t kDeathScore = 500;

engine::Color blend(const engine::Color& low, const engine::Color& high, float t) {
    return {low.r + (high.r - low.r) * t, low.g + (high.g - low.g) * t, low.b + (high.b - low.b) * t,
            low.a + (high.a - low.a) * t};
}

} // namespace

// --- HealthBarBeheviar -------------------------------------------------------

void HealthBarBeheviar::SetHealth(float health, float maxHealth) {
    engine::Slider* bar = Slider.get();
    if (!bar) {
        world().log().errorf("HealthBarBeheviar on '{}': Slider is not set", gameObject().path());
        return;
    }
    bar->gameObject().setActive(health < maxHealth); // full (or more) hides the bar
    // Value before maximum, as the bar has always done: the value is kept
    // within the range the slider has at that moment.
    bar->setValue(health);
    bar->setMaxValue(maxHealth);
    if (engine::RectTransform* fill = bar->fillRect.get())
        if (engine::Image* image = fill->gameObject().getComponentInChildren<engine::Image>())
            image->color = blend(Low, Hight, bar->normalizedValue());
}

// --- Sliderman ---------------------------------------------------------------

void Sliderman::onStart() { rand.reset(gameObject().getComponent<engine::Animator>()); }

void Sliderman::AnimationSlider() {
    if (engine::Animator* a = rand.get()) a->setTrigger("attack_slider");
}

// --- Boss_Enemy --------------------------------------------------------------

void Boss_Enemy::onStart() {
    health = MaxHitpoints;
    if (HealthBarBeheviar* bar = Healthbar.get())
        bar->SetHealth(static_cast<float>(MaxHitpoints), static_cast<float>(MaxHitpoints));
    else
        world().log().errorf("Boss_Enemy on '{}': Healthbar is not set; its hits show on no bar", gameObject().path());
    animatorBoss.reset(gameObject().getComponentInParent<engine::Animator>());
    scoremeneger.reset(world().findObjectOfType<ScoreMeneger>());
    engine::GameObject* bar = chil.get();
    gren.reset(bar ? bar->getComponent<Sliderman>() : nullptr);
    if (!gren)
        world().log().errorf("Boss_Enemy on '{}': chil is not set or holds no Sliderman; the bar does not shake on hits",
                             gameObject().path());
}

void Boss_Enemy::TakeDamage(int32_t damage) {
    health -= damage;
    if (HealthBarBeheviar* bar = Healthbar.get())
        bar->SetHealth(static_cast<float>(health), static_cast<float>(MaxHitpoints));
    if (Sliderman* s = gren.get()) s->AnimationSlider();
    if (health <= 0) {
        // Hits during the death animation come here again; firing and stopping again is harmless.
        if (engine::Animator* a = animatorBoss.get()) a->setTrigger("Dead_Boss");
        if (engine::GameObject* s = sliderrr.get()) s->setActive(false);
        stopCue(world(), cue::StadiyaBossElectro);
    }
    if (health < kElectricBelow) {
        // Each wounding hit restarts the cue; the killing hit only lights the effect.
        if (health > 0) playCue(world(), cue::StadiyaBossElectro);
        if (engine::GameObject* e = electrik.get()) e->setActive(true);
    }
}

void Boss_Enemy::Die() {
    spawnDeathEffect(*this, "Boss_Enemy", effectBoom, DeadPoint, deathPose_);
    playCue(world(), Namer);
    if (ScoreMeneger* sm = scoremeneger.get()) sm->score += kDeathScore;
    world().remove(gameObject());
}

} // namespace game
