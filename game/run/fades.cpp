#include "game/run/fades.hpp"

namespace game {

namespace {
// Both fades step by this much and wait this long between steps. The sums are
// kept in single precision on purpose: 0.05f is a hair above 0.05, so a fade in
// stops after 0.95 (the next sum is just over 1) and a fade out ends a hair
// below 0.
constexpr float kStep = 0.05f;
constexpr float kStepSeconds = 0.05f;
} // namespace

void transition::onStart() {
    sprite.reset(gameObject().getComponent<engine::SpriteRenderer>());
    setOpacity(index);
}

void transition::StartBlackout() { startRoutine(blackoutstart()); }

void transition::StartDawn() { startRoutine(dawnstart()); }

// Neither fade looks at the opacity it starts from: a fade in always begins at
// 0.05, a fade out at 1.
engine::Routine transition::blackoutstart() {
    float v = kStep;
    do {
        setOpacity(v);
        co_await engine::wait(kStepSeconds);
        v = v + kStep;
    } while (v <= 1.0f);
}

engine::Routine transition::dawnstart() {
    float v = 1.0f;
    do {
        setOpacity(v);
        co_await engine::wait(kStepSeconds);
        v = v - kStep;
    } while (v >= -kStep);
}

// Only the alpha changes; the tint stays as the designer set it.
void transition::setOpacity(float v) {
    if (engine::SpriteRenderer* s = sprite.get()) s->color.a = v;
}

void radar_script::onStart() {
    radaranimator.reset(gameObject().getComponent<engine::Animator>());
    rad1.reset(radar_text ? radar_text->getComponent<transition>() : nullptr);
    rad4.reset(Enemyyy ? Enemyyy->getComponent<transition>() : nullptr);
}

void radar_script::RadarAnim() {
    if (engine::Animator* a = radaranimator.get()) a->setTrigger("Active_radar");
}

void radar_script::Jatemneniya() {
    if (transition* t = rad1.get()) t->StartDawn();
    if (transition* t = rad4.get()) t->StartDawn();
}

} // namespace game
