#include "game/run/spawner.hpp"

#include "engine/core/world.hpp"

namespace game {

namespace {
// The two speeds every preset uses and the per-spawn changes, all single precision.
constexpr float kSlow = kSlowPreset;  // 7
constexpr float kFast = kFastPreset;  // 10.7
constexpr float kNudge = 0.1f;        // per spawn, most stages
constexpr float kFinalNudge = 0.13f;  // per spawn, the final stage
constexpr float kLongInterval = 3.0f;
constexpr float kShortInterval = 1.2f;
constexpr float kBossInterval = 3.0f;

constexpr int32_t kBossWarningScore = 1985;
} // namespace

void Spawner::onStart() {
    OMG();
    scoremeneger.reset(world().findObjectOfType<ScoreMeneger>());
    auto fadeOf = [](const engine::Handle<engine::GameObject>& o) {
        return engine::Handle<transition>(o ? o->getComponent<transition>() : nullptr);
    };
    down1 = fadeOf(black);
    down2 = fadeOf(lightup1);
    down3 = fadeOf(lightup2);
    down4 = fadeOf(lightup3);
    rad1 = fadeOf(radar_text);
    rad4 = fadeOf(Enemyyy);
    rad5.reset(golova ? golova->getComponent<radar_script>() : nullptr);
    bulletprivate = 1;
}

void Spawner::OMG() { slots.resolve(); }

void Spawner::eachFrame() {
    const ScoreMeneger* score = scoremeneger.get();
    if (!score) return;
    const int32_t s = score->score;
    if (s <= 200) {
        Onelvl();
    } else if (s <= 400) {
        Twolvl();
    } else if (s <= 600) {
        Freelvl();
    } else if (s <= 800) {
        Fivelvl(); // the kus stage comes before the second mine stage
    } else if (s <= 1000) {
        Fourthlvl();
    } else if (s <= 1200) {
        if (once == 1) {
            lightsDown();
            once = 2;
        }
        Sevenlvl();
    } else if (s <= 1400) {
        if (once == 2) { // never when the run skipped the dark band
            lightsUp();
            once = 3;
        }
        Eightlvl();
    } else if (s <= 1600) {
        Ninthlvl();
    } else if (s <= 1800) {
        Tenthslvl();
    } else if (s <= 2000) {
        if (s >= kBossWarningScore && twocikl == 1) {
            bossWarning();
            twocikl = 2;
        }
        Eleven();
    } else if (s <= 2430) {
        Bosslvl();
    } else {
        FinaLlvl();
    }
}

// --- the shared steps --------------------------------------------------------

void Spawner::setSpeed(std::size_t slot, float v) {
    if (Speed* m = slots.movers[slot].get()) m->speed = v;
}

void Spawner::addSpeed(std::size_t slot, float dv) {
    if (Speed* m = slots.movers[slot].get()) m->speed += dv;
}

bool Spawner::presetDue(int32_t guard) {
    if (bulletprivate != guard) return false;
    bulletprivate = guard + 1;
    return true;
}

// The countdown is reloaded, not carried over: what it fell below 0 is
// dropped, so at most one wave comes per frame.
bool Spawner::waveDue(float& countdown, const VariantList& waves) {
    if (countdown > 0) {
        countdown -= world().clock().deltaTime();
        return false;
    }
    spawnWave(waves);
    countdown = startTimeBtwSpawn;
    return true;
}

void Spawner::spawnWave(const VariantList& waves) {
    if (engine::GameObject* t = randomMember(world(), waves)) world().spawn(*t, gameObject().position());
}

void Spawner::SpeedMetalPlus() {
    for (std::size_t i = kGren1; i < kGren1 + 16; ++i) addSpeed(i, kNudge);
    addSpeed(kBulletscript, kNudge);
}

void Spawner::SpeedMetalMinus() {
    for (std::size_t i = kGren1; i < kGren1 + 16; ++i) addSpeed(i, -kNudge);
    addSpeed(kBulletscript, -kNudge);
}

void Spawner::UrovnyatMetal() {
    for (std::size_t i = kGren1; i < kGren1 + 16; ++i) setSpeed(i, kSlow);
}

// --- the stages --------------------------------------------------------------
// Each: the preset once, then the countdown; after a spawn, a strict test of
// the interval against its limit decides whether interval and speeds change.

void Spawner::Onelvl() {
    if (presetDue(1)) {
        setSpeed(kBulletscript, kSlow);
        setSpeed(kMoney, kSlow);
        setSpeed(kGren, kSlow);
        startTimeBtwSpawn = kLongInterval;
    }
    if (!waveDue(timeBtwSpawn, StarVariants)) return;
    if (startTimeBtwSpawn > minTime) {
        startTimeBtwSpawn -= decreaseTime;
        addSpeed(kMoney, kNudge);
        addSpeed(kGren, kNudge);
        addSpeed(kBulletscript, kNudge);
    }
}

void Spawner::Twolvl() {
    if (presetDue(2)) {
        setSpeed(kBulletscript, kFast);
        setSpeed(kMoney, kFast);
        startTimeBtwSpawn = kShortInterval;
    }
    if (!waveDue(timeBtwMetal, MetalVariants)) return;
    if (startTimeBtwSpawn < minMetalTime) {
        startTimeBtwSpawn += decreaseTime;
        addSpeed(kMoney, -kNudge);
        SpeedMetalMinus();
    }
}

void Spawner::Freelvl() {
    if (presetDue(3)) {
        setSpeed(kBulletscript, kSlow);
        setSpeed(kMoney, kSlow);
        startTimeBtwSpawn = kLongInterval;
    }
    if (!waveDue(timeBtwSpawn, FuguVariants)) return;
    if (startTimeBtwSpawn > minTime) {
        startTimeBtwSpawn -= decreaseTime;
        addSpeed(kMoney, kNudge);
        addSpeed(kFish, kNudge);
        addSpeed(kFish1, kNudge);
        addSpeed(kFish2, kNudge);
        addSpeed(kBulletscript, kNudge);
    }
}

void Spawner::Fivelvl() {
    if (presetDue(4)) {
        setSpeed(kBulletscript, kFast);
        setSpeed(kMoney, kFast);
        setSpeed(kFish3, kFast);
        startTimeBtwSpawn = kLongInterval;
    }
    if (!waveDue(timeBtwMetal, KusVariedls)) return;
    if (startTimeBtwSpawn > minMetalTime) {
        startTimeBtwSpawn -= decreaseTime;
        addSpeed(kMoney, -kNudge);
        addSpeed(kFish3, -kNudge);
        addSpeed(kBulletscript, -kNudge);
    }
}

void Spawner::Fourthlvl() {
    if (presetDue(5)) {
        setSpeed(kBulletscript, kSlow);
        setSpeed(kMoney, kSlow);
        startTimeBtwSpawn = kShortInterval;
    }
    if (!waveDue(timeBtwMetal, MetalVariants)) return;
    if (startTimeBtwSpawn < minMetalTime) {
        startTimeBtwSpawn += decreaseTime;
        addSpeed(kMoney, kNudge);
        SpeedMetalPlus();
    }
}

void Spawner::Sevenlvl() {
    if (presetDue(6)) {
        setSpeed(kFish4, kFast);
        setSpeed(kBulletscript, kFast);
        setSpeed(kMoney, kFast);
        setSpeed(kFish4, kFast);
        startTimeBtwSpawn = kLongInterval;
    }
    if (!waveDue(timeBtwMetal, anglerVaredls)) return;
    if (startTimeBtwSpawn > minMetalTime) {
        startTimeBtwSpawn -= decreaseTime;
        addSpeed(kMoney, -kNudge);
        addSpeed(kFish4, -kNudge);
        addSpeed(kBulletscript, -kNudge);
    }
}

void Spawner::Eightlvl() {
    if (presetDue(7)) {
        setSpeed(kFish5, kSlow);
        setSpeed(kBulletscript, kSlow);
        setSpeed(kMoney, kSlow);
        startTimeBtwSpawn = kShortInterval;
    }
    if (!waveDue(timeBtwMetal, FishSpeedVaredls)) return;
    if (startTimeBtwSpawn < minMetalTime) {
        startTimeBtwSpawn += decreaseTime;
        addSpeed(kFish5, kNudge);
        addSpeed(kMoney, kNudge);
        addSpeed(kBulletscript, kNudge);
    }
}

void Spawner::Ninthlvl() {
    if (presetDue(8)) {
        setSpeed(kBulletscript, kFast);
        setSpeed(kMoney, kFast);
        startTimeBtwSpawn = kLongInterval;
    }
    if (!waveDue(timeBtwMetal, PiratEnemyVaredls)) return;
    if (startTimeBtwSpawn > minMetalTime) {
        startTimeBtwSpawn -= decreaseTime;
        addSpeed(kPirat1, -kNudge);
        addSpeed(kPirat2, -kNudge);
        addSpeed(kMoney, -kNudge);
        addSpeed(kBulletscript, -kNudge);
    }
}

void Spawner::Tenthslvl() {
    if (presetDue(9)) {
        setSpeed(kBulletscript, kSlow);
        setSpeed(kMoney, kSlow);
        startTimeBtwSpawn = kShortInterval;
    }
    if (!waveDue(timeBtwMetal, SharkVaredls)) return;
    if (startTimeBtwSpawn < minMetalTime) {
        startTimeBtwSpawn += decreaseTime;
        addSpeed(kShark1, kNudge);
        addSpeed(kShark2, kNudge);
        addSpeed(kShark3, kNudge);
        addSpeed(kMoney, kNudge);
        addSpeed(kBulletscript, kNudge);
    }
}

void Spawner::Eleven() {
    if (presetDue(10)) {
        setSpeed(kBulletscript, kSlow);
        setSpeed(kMoney, kSlow);
        UrovnyatMetal();
        startTimeBtwSpawn = kLongInterval;
    }
    if (!waveDue(timeBtwMetal, MetalVariants)) return;
    if (startTimeBtwSpawn > minTime) {
        startTimeBtwSpawn -= decreaseTime;
        addSpeed(kMoney, kNudge);
        SpeedMetalPlus();
    }
}

// No preset on entry and no guard: it spawns every 3 s whatever decreaseTime
// is, and its one-shot speed preset comes with its first wave.
void Spawner::Bosslvl() {
    if (timeBtwMetal > 0) {
        timeBtwMetal -= world().clock().deltaTime();
        return;
    }
    spawnWave(VaredlsNingth);
    startTimeBtwSpawn = kBossInterval;
    timeBtwMetal = kBossInterval;
    if (minTime < kBossInterval) {
        startTimeBtwSpawn = kBossInterval - decreaseTime;
        if (bosses == 1) {
            setSpeed(kBulletscript, kFast);
            setSpeed(kMoney, kFast);
            bosses = 2;
        }
    }
}

void Spawner::FinaLlvl() {
    if (presetDue(11)) {
        for (std::size_t slot : {kGren, kBulletscript, kFish, kFish1, kFish2, kFish3, kFish4, kFish5, kPirat1,
                                 kPirat2, kShark1, kShark2, kShark3, kHealthhp, kMoney})
            setSpeed(slot, kSlow);
        startTimeBtwSpawn = kLongInterval;
    }
    if (!waveDue(timeBtwFinal, FinalVaribls)) return;
    if (startTimeBtwSpawn > minFinalTime) {
        startTimeBtwSpawn -= decreaseTime;
        for (std::size_t slot : {kGren, kBulletscript, kMoney, kFish, kFish1, kFish2, kFish3, kFish4, kFish5,
                                 kPirat1, kPirat2, kShark1, kShark2, kShark3, kHealthhp})
            addSpeed(slot, kFinalNudge);
    }
}

// --- fades and the boss warning ------------------------------------------------

// At 1001: the dark overlay comes up while the three lights go out.
void Spawner::lightsDown() {
    if (transition* t = down1.get()) t->StartBlackout();
    for (auto* h : {&down2, &down3, &down4})
        if (transition* t = h->get()) t->StartDawn();
}

// At 1201: the reverse.
void Spawner::lightsUp() {
    if (transition* t = down1.get()) t->StartDawn();
    for (auto* h : {&down2, &down3, &down4})
        if (transition* t = h->get()) t->StartBlackout();
}

void Spawner::bossWarning() {
    if (transition* t = rad1.get()) t->StartBlackout();
    if (transition* t = rad4.get()) t->StartBlackout();
    if (radar_script* r = rad5.get()) r->RadarAnim();
    if (engine::GameObject* b = Boss.get()) b->setActive(true);
}

} // namespace game
