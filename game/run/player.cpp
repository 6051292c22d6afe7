#include "game/run/player.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/store/settings_store.hpp"
#include "game/core/cues.hpp"
#include "game/core/settings_keys.hpp"
#include "game/run/pause.hpp"
#include "game/run/pickup_movers.hpp"
#include "game/run/touch.hpp"

#include <cmath>
#include <cstddef>

namespace game {

namespace {

// A repair kit never lifts health above this, whatever the heart capacity;
// Helth() then cuts the excess back to numOfHearts.
constexpr int32_t kRepairLimit = 5;
// What the game over leaves in health; Helth() cuts it to numOfHearts next frame.
constexpr int32_t kGameOverHealth = 5;

// Straight toward the target by at most maxStep, landing on it when closer.
engine::Vec2 moveTowards(engine::Vec2 from, engine::Vec2 to, float maxStep) {
    const engine::Vec2 d = to - from;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    if (dist <= maxStep || dist == 0.0f) return to;
    if (maxStep <= 0.0f) return from;
    return from + d * (maxStep / dist);
}

} // namespace

void Player::onStart() {
    touch.reset(world().findObjectOfType<Touch>());
    amiDie.reset(gameObject().getComponent<engine::Animator>());
    camAnim = findCameraAnimator(world());
    if (Touch* t = touch.get()) t->OnStart();
    // The level director waits for the submarine: it starts only now.
    if (engine::GameObject* s = spawner.get()) s->setActive(true);
}

void Player::eachFrame() {
    Helth();
    const engine::Vec2 at = gameObject().position();
    gameObject().setPosition(moveTowards(at, targetPos, speed * world().clock().deltaTime()));
}

void Player::ButtonUp() {
    // The click sounds even when the top lane refuses the step.
    playCue(world(), cue::Move);
    const engine::Vec2 at = gameObject().position();
    if (!(at.y < maxHeight)) return;
    spawnEffect(*this, StarVariants);
    cameraShake(camAnim);
    // From where the submarine is now, not from the previous target.
    targetPos = {at.x, at.y + Yincerement};
}

void Player::ButtonDown() {
    playCue(world(), cue::Move);
    const engine::Vec2 at = gameObject().position();
    if (!(at.y > minHeight)) return;
    spawnEffect(*this, StarVariants);
    cameraShake(camAnim);
    targetPos = {at.x, at.y - Yincerement};
}

void Player::Helth() {
    if (health > numOfHearts) health = numOfHearts;
    // The game over leaves health at 5 for a restart without reload; the panel
    // must not show a healthy submarine behind it.
    const bool over = gameOverShown();
    showWreck(over);
    engine::Animator* anim = amiDie.get();
    for (std::size_t i = 0; i < hearts.size(); ++i) {
        const auto index = static_cast<int64_t>(i);
        if (engine::Image* heart = hearts[i].get()) {
            heart->sprite = index < health && !over ? fullHeart : emptyHeart;
            heart->enabled = index < numOfHearts;
        }
        // At exactly 1 the bool keeps its value: a kit that lifts a dying
        // submarine to 1 does not stop the death.
        if (anim) {
            if (health <= 0)
                anim->setBool("Die", true);
            else if (health >= 2)
                anim->setBool("Die", false);
        }
    }
}

void Player::onContactBegin(engine::Collider& other) {
    engine::GameObject& kit = other.gameObject();
    if (!kit.getComponent<Health_skript>()) return;
    playCue(world(), cue::PickUp);
    if (health < kRepairLimit) health += 1;
    world().remove(kit);
}

void Player::NewGameOver() {
    PlayerScore();
    playCue(world(), cue::Death);
    health = kGameOverHealth;
    if (engine::GameObject* panel = Death.get()) {
        panel->setActive(true);
        // Every game over writes its own score, a second one after a continue too.
        if (Restart* labels = panel->getComponent<Restart>()) labels->ShowScore();
    }
    if (engine::GameObject* music = AudioMenegerr.get()) music->setActive(false);
    world().clock().timeScale = 0;
}

bool Player::gameOverShown() const {
    const engine::GameObject* panel = Death.get();
    return panel && panel->live();
}

// The death clip fades the submarine out; the game over's health then sends the
// animator back to its idle pose, which would bring it back whole behind the panel.
void Player::showWreck(bool over) {
    if (over == wreckHidden_) return;
    if (auto* sprite = gameObject().getComponent<engine::SpriteRenderer>()) sprite->enabled = !over;
    wreckHidden_ = over;
}

void Player::PlayerScore() {
    if (health > 0) return;
    ScoreMeneger* run = sm.get();
    if (!run) return;
    engine::SettingsStore& store = world().store();
    if (store.getInt(key::Score) < run->score) {
        store.setInt(key::Score, run->score);
        // The best score goes to disk at once: a crash after the game over
        // must not lose it. A failed flush is logged and retried by the next.
        store.flush();
    }
}

} // namespace game
