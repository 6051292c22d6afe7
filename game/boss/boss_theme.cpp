#include "game/boss/boss_theme.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "game/boss/boss_brain.hpp"

#include <algorithm>
#include <cmath>

namespace game {

void BossTheme::onStart() {
    theme_.reset(gameObject().getComponent<engine::AudioSource>());
    if (const engine::GameObject* b = boss.get()) brain_.reset(b->getComponent<Megolodn_Mein_Skript>());
    const char* missing = !theme_                ? "has no AudioSource on its own object to play the boss theme"
                          : !runTheme            ? "runTheme is not set"
                          : !boss                ? "boss is not set"
                          : !brain_              ? "boss has no Megolodn_Mein_Skript"
                                                 : nullptr;
    if (missing) {
        // Said once; the run's theme then plays through the fight.
        world().log().errorf("BossTheme on '{}': {}; the music does not change for the boss", gameObject().path(),
                             missing);
        enabled = false;
        return;
    }
    ready_ = true;
}

bool BossTheme::bossHere() const {
    const Megolodn_Mein_Skript* b = brain_.get();
    return b && b->gameObject().live() && b->hasEntered();
}

// An equal-power crossfade: the sum of the two stays as loud all the way.
void BossTheme::setMix(engine::AudioSource& run, engine::AudioSource& theme, float fade) {
    constexpr float kQuarterTurn = 1.57079633f;
    fade_ = std::clamp(fade, 0.0f, 1.0f);
    if (fade_ >= 1) {
        run.stop();
        run.setGain(1);
        theme.setGain(1);
    } else if (fade_ <= 0) {
        theme.stop();
        theme.setGain(1);
        run.setGain(1);
    } else {
        run.setGain(std::cos(fade_ * kQuarterTurn));
        theme.setGain(std::sin(fade_ * kQuarterTurn));
    }
}

void BossTheme::eachFrame() {
    engine::AudioSource* run = runTheme.get();
    engine::AudioSource* theme = theme_.get();
    if (!ready_ || !run || !theme) return;
    if (theme->mute != run->mute) theme->setMute(run->mute);
    const float target = bossHere() ? 1.0f : 0.0f;
    if (fade_ == target) {
        // The boss is gone for good and its theme with it: nothing is left to watch.
        if (target == 0 && !brain_) enabled = false;
        return;
    }
    // The incoming theme starts from its beginning, silent, as the fade leaves its end.
    if (fade_ == 0) {
        theme->setGain(0);
        theme->play();
    } else if (fade_ == 1) {
        run->setGain(0);
        run->play();
    }
    const float step = fadeSeconds > 0 ? world().clock().unscaledDeltaTime() / fadeSeconds : 1.0f;
    setMix(*run, *theme, target > fade_ ? fade_ + step : fade_ - step);
}

void BossTheme::liveChanged(bool live) {
    engine::AudioSource* run = runTheme.get();
    engine::AudioSource* theme = theme_.get();
    if (!live || !ready_ || !run || !theme) return;
    theme->setMute(run->mute);
    if (bossHere()) {
        theme->play();
        setMix(*run, *theme, 1);
    } else if (fade_ > 0) {
        if (!run->isPlaying()) run->play();
        setMix(*run, *theme, 0);
    }
}

} // namespace game
