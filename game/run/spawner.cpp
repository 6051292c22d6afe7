/*
 * Runs the level from a table: the first row whose upper bound covers the score goes through one
 * shared routine, and the row supplies its speed lists, timer, limit and extra steps. The preset
 * counter, the interval and the countdowns live in the object rather than the row, so a stage
 * inherits what the one before left there. onStart has to find the score and resolve the movers
 * first, because the frame step needs the score and speed writes skip empty slots.
 */
#include "game/run/spawner.hpp"

#include "engine/core/world.hpp"

#include <limits>

namespace game {

namespace {
// The two speeds every preset uses and the per-spawn changes, all single precision.
constexpr float kSlow = kSlowPreset;  // 7
constexpr float kFast = kFastPreset;  // 10.7
// Stages preset to 10.7 apply it negatively and those preset to 7 positively, so speeds drift from
// one preset toward the other: ten tuned spawns take 7 to 8, or 10.7 to 9.7.
constexpr float kNudge = 0.1f;        // per spawn, most stages
constexpr float kFinalNudge = 0.13f;  // per spawn, the final stage
// Presets start at 3 s where the stage shortens its interval and at 1.2 s where it lengthens it.
constexpr float kLongInterval = 3.0f;
constexpr float kShortInterval = 1.2f;
constexpr float kBossInterval = 3.0f;

constexpr int32_t kBossWarningScore = 1985;

// Slots by their field names in the shared table.
using spawner_detail::slotOf;
constexpr std::size_t kGren = slotOf("gren");
constexpr std::size_t kGren1 = slotOf("gren1");
constexpr std::size_t kBulletscript = slotOf("bulletscript");
constexpr std::size_t kFish = slotOf("fish");
constexpr std::size_t kFish1 = slotOf("fish1");
constexpr std::size_t kFish2 = slotOf("fish2");
constexpr std::size_t kFish3 = slotOf("fish3");
constexpr std::size_t kFish4 = slotOf("fish4");
constexpr std::size_t kFish5 = slotOf("fish5");
constexpr std::size_t kPirat1 = slotOf("pirat1");
constexpr std::size_t kPirat2 = slotOf("pirat2");
constexpr std::size_t kShark1 = slotOf("shark1");
constexpr std::size_t kShark2 = slotOf("shark2");
constexpr std::size_t kShark3 = slotOf("shark3");
constexpr std::size_t kHealthhp = slotOf("healthhp");
constexpr std::size_t kMoney = slotOf("money");
// SpeedMetalPlus, SpeedMetalMinus and UrovnyatMetal walk sixteen consecutive indices from gren1; a
// reordered table would make them write other movers' speeds.
static_assert(kGren1 == kGren + 1 && slotOf("gren16") == kGren1 + 15,
              "gren1 ... gren16 must follow gren in the slot table");
static_assert(kMoney < kTemplateSlots.size(), "every mover the director writes is in the slot table");

// The speed lists of the stage table (b = bulletscript, m = money).
constexpr std::size_t kBMGren[] = {kBulletscript, kMoney, kGren};
constexpr std::size_t kBM[] = {kBulletscript, kMoney};
constexpr std::size_t kBMFish3[] = {kBulletscript, kMoney, kFish3};
constexpr std::size_t kFish4BMFish4[] = {kFish4, kBulletscript, kMoney, kFish4}; // fish4 twice, as designed
constexpr std::size_t kFish5BM[] = {kFish5, kBulletscript, kMoney};
constexpr std::size_t kAllFifteen[] = {kGren,   kBulletscript, kFish,   kFish1,  kFish2,  kFish3,    kFish4, kFish5,
                                       kPirat1, kPirat2,       kShark1, kShark2, kShark3, kHealthhp, kMoney};
constexpr std::size_t kMGrenB[] = {kMoney, kGren, kBulletscript};
// Leaves out bulletscript because the stages using this list also run SpeedMetalPlus or
// SpeedMetalMinus, which nudge it already; listed here it would move by 0.2 per spawn.
constexpr std::size_t kM[] = {kMoney};
// fish, fish1 and fish2 are not in this stage's preset, so the nudges add to whatever speed their
// templates hold; the pirate and shark lists work the same way.
constexpr std::size_t kMFishesB[] = {kMoney, kFish, kFish1, kFish2, kBulletscript};
constexpr std::size_t kMFish3B[] = {kMoney, kFish3, kBulletscript};
constexpr std::size_t kMFish4B[] = {kMoney, kFish4, kBulletscript};
constexpr std::size_t kFish5MB[] = {kFish5, kMoney, kBulletscript};
constexpr std::size_t kPiratesMB[] = {kPirat1, kPirat2, kMoney, kBulletscript};
constexpr std::size_t kSharksMB[] = {kShark1, kShark2, kShark3, kMoney, kBulletscript};
constexpr std::size_t kAllFifteenTuned[] = {kGren,  kBulletscript, kMoney,  kFish,   kFish1,  kFish2,  kFish3,   kFish4,
                                            kFish5, kPirat1,       kPirat2, kShark1, kShark2, kShark3, kHealthhp};
constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();
} // namespace

// clang-format off
const Spawner::Stage Spawner::kStages[kStageCount] = {
//   band      before                 guard     preset          speed  then                    interval        countdown                 waves                         respawn        limit                  dir  tuned              nudge         then
    {200,      nullptr,               1,        kBMGren,        kSlow, nullptr,                kLongInterval,  &Spawner::timeBtwSpawn,  &Spawner::StarVariants,      0,             &Spawner::minTime,      -1, kMGrenB,           kNudge,       nullptr},
    {400,      nullptr,               2,        kBM,            kFast, nullptr,                kShortInterval, &Spawner::timeBtwMetal,  &Spawner::MetalVariants,     0,             &Spawner::minMetalTime, +1, kM,                -kNudge,      &Spawner::SpeedMetalMinus},
    {600,      nullptr,               3,        kBM,            kSlow, nullptr,                kLongInterval,  &Spawner::timeBtwSpawn,  &Spawner::FuguVariants,      0,             &Spawner::minTime,      -1, kMFishesB,         kNudge,       nullptr},
    {800,      nullptr,               4,        kBMFish3,       kFast, nullptr,                kLongInterval,  &Spawner::timeBtwMetal,  &Spawner::KusVariedls,       0,             &Spawner::minMetalTime, -1, kMFish3B,          -kNudge,      nullptr},
    {1000,     nullptr,               5,        kBM,            kSlow, nullptr,                kShortInterval, &Spawner::timeBtwMetal,  &Spawner::MetalVariants,     0,             &Spawner::minMetalTime, +1, kM,                kNudge,       &Spawner::SpeedMetalPlus},
    {1200,     &Spawner::darkBand,    6,        kFish4BMFish4,  kFast, nullptr,                kLongInterval,  &Spawner::timeBtwMetal,  &Spawner::anglerVaredls,     0,             &Spawner::minMetalTime, -1, kMFish4B,          -kNudge,      nullptr},
    {1400,     &Spawner::lightBand,   7,        kFish5BM,       kSlow, nullptr,                kShortInterval, &Spawner::timeBtwMetal,  &Spawner::FishSpeedVaredls,  0,             &Spawner::minMetalTime, +1, kFish5MB,          kNudge,       nullptr},
    {1600,     nullptr,               8,        kBM,            kFast, nullptr,                kLongInterval,  &Spawner::timeBtwMetal,  &Spawner::PiratEnemyVaredls, 0,             &Spawner::minMetalTime, -1, kPiratesMB,        -kNudge,      nullptr},
    {1800,     nullptr,               9,        kBM,            kSlow, nullptr,                kShortInterval, &Spawner::timeBtwMetal,  &Spawner::SharkVaredls,      0,             &Spawner::minMetalTime, +1, kSharksMB,         kNudge,       nullptr},
    {2000,     &Spawner::warningBand, 10,       kBM,            kSlow, &Spawner::UrovnyatMetal, kLongInterval, &Spawner::timeBtwMetal,  &Spawner::MetalVariants,     0,             &Spawner::minTime,      -1, kM,                kNudge,       &Spawner::SpeedMetalPlus},
    // The boss stage has no preset on entry: every spawn restarts from 3 s, and its one-shot preset comes with its first wave.
    {2430,     nullptr,               kNoGuard, {},             0,     nullptr,                0,              &Spawner::timeBtwMetal,  &Spawner::VaredlsNingth,     kBossInterval, &Spawner::minTime,      -1, {},                0,            &Spawner::bossSpeedsOnce},
    {kNoLimit, nullptr,               11,       kAllFifteen,    kSlow, nullptr,                kLongInterval,  &Spawner::timeBtwFinal,  &Spawner::FinalVaribls,      0,             &Spawner::minFinalTime, -1, kAllFifteenTuned,  kFinalNudge,  nullptr},
};
// clang-format on

void Spawner::onStart() {
    // Has to come before the first frame: setSpeed skips a slot that is still empty, so a stage's
    // one-time preset would be spent without effect.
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

// Upper bounds are inclusive: 200 still runs the first row, 201 the second. The band's own step
// comes before the stage, and without a score object no stage runs.
void Spawner::eachFrame() {
    const ScoreMeneger* score = scoremeneger.get();
    if (!score) return;
    const int32_t s = score->score;
    for (const Stage& stage : kStages)
        if (s <= stage.upTo) {
            if (stage.before) (this->*stage.before)(s);
            runStage(stage);
            return;
        }
}

// --- the shared steps --------------------------------------------------------

void Spawner::setSpeed(std::size_t slot, float v) {
    if (Speed* m = slots.movers[slot].get()) m->speed = v;
}

void Spawner::addSpeed(std::size_t slot, float dv) {
    if (Speed* m = slots.movers[slot].get()) m->speed += dv;
}

// The counter moves on only from an exact match, so guards must be consecutive in band order:
// guard 3 matches only after the second row's preset has turned 2 into 3. A gap would block every
// later preset.
bool Spawner::presetDue(int32_t guard) {
    if (bulletprivate != guard) return false;
    bulletprivate = guard + 1;
    return true;
}

// With no member to pick nothing spawns, yet runStage still reloads the countdown.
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

// The one place that gives gren1 ... gren16 an absolute speed. It follows the tenth row's preset
// and drops the nudges gathered in the second and fifth rows before SpeedMetalPlus raises the
// speeds again.
void Spawner::UrovnyatMetal() {
    for (std::size_t i = kGren1; i < kGren1 + 16; ++i) setSpeed(i, kSlow);
}

// --- the stages --------------------------------------------------------------

// The countdown is reloaded, not carried over: what it fell below 0 is
// dropped, so at most one wave comes per frame.
void Spawner::runStage(const Stage& stage) {
    // The preset replaces the interval but not the countdown, so a wait already running, perhaps
    // left by an earlier stage, ends first.
    if (stage.guard != kNoGuard && presetDue(stage.guard)) {
        for (std::size_t slot : stage.preset) setSpeed(slot, stage.presetSpeed);
        if (stage.afterPreset) (this->*stage.afterPreset)();
        startTimeBtwSpawn = stage.presetInterval;
    }
    float& countdown = this->*stage.countdown;
    // Tested before the subtraction: with 0.01 s left and a 0.02 s frame it falls to -0.01 and the
    // wave comes one frame later.
    if (countdown > 0) {
        countdown -= world().clock().deltaTime();
        return;
    }
    spawnWave(this->*stage.waves);
    // Undoes the change made after the previous spawn, so boss waves keep reloading 3 s however
    // often the tuning below shortens the interval.
    if (stage.respawnInterval > 0) startTimeBtwSpawn = stage.respawnInterval;
    // Loaded before the tuning, so a changed interval counts from the next reload: with 3 s and a
    // step of 0.1, this wait is still 3 s and the following one 2.9 s.
    countdown = startTimeBtwSpawn;
    const float limit = this->*stage.limit;
    // An interval equal to its limit stays, while one just short of it takes a full step and may
    // pass it: 0.7 minus 0.1 gives 0.6 under a limit of 0.65. Once the interval stops changing,
    // the speed nudges stop too.
    const bool tune = stage.direction < 0 ? startTimeBtwSpawn > limit : startTimeBtwSpawn < limit;
    if (!tune) return;
    if (stage.direction < 0)
        startTimeBtwSpawn -= decreaseTime;
    else
        startTimeBtwSpawn += decreaseTime;
    for (std::size_t slot : stage.tuned) addSpeed(slot, stage.nudge);
    if (stage.afterTuning) (this->*stage.afterTuning)();
}

// A direct call skips the score test and the band's fades or warning, but still uses up the preset
// if its guard matches. Names do not follow band order: Fivelvl is the fourth row, Fourthlvl the
// fifth, Sevenlvl the sixth.
void Spawner::Onelvl() { runStage(kStages[kOne]); }
void Spawner::Twolvl() { runStage(kStages[kTwo]); }
void Spawner::Freelvl() { runStage(kStages[kThree]); }
void Spawner::Fivelvl() { runStage(kStages[kFive]); }
void Spawner::Fourthlvl() { runStage(kStages[kFour]); }
void Spawner::Sevenlvl() { runStage(kStages[kSeven]); }
void Spawner::Eightlvl() { runStage(kStages[kEight]); }
void Spawner::Ninthlvl() { runStage(kStages[kNinth]); }
void Spawner::Tenthslvl() { runStage(kStages[kTenth]); }
void Spawner::Eleven() { runStage(kStages[kEleven]); }
void Spawner::Bosslvl() { runStage(kStages[kBoss]); }
void Spawner::FinaLlvl() { runStage(kStages[kFinal]); }

// Reached only through the tuning branch, so it needs minTime below the 3 s boss interval. The
// wave of that frame has already been spawned when the speeds change.
void Spawner::bossSpeedsOnce() {
    if (bosses != 1) return;
    setSpeed(kBulletscript, kFast);
    setSpeed(kMoney, kFast);
    bosses = 2;
}

// --- the bands' own steps --------------------------------------------------------

void Spawner::darkBand(int32_t) {
    // The band calls this every frame; moving once to 2 keeps the fades from restarting and arms
    // lightBand.
    if (once != 1) return;
    lightsDown();
    once = 2;
}

void Spawner::lightBand(int32_t) {
    if (once != 2) return; // never when the run skipped the dark band
    lightsUp();
    once = 3;
}

void Spawner::warningBand(int32_t score) {
    if (score < kBossWarningScore || twocikl != 1) return;
    bossWarning();
    twocikl = 2;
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

// Each part is optional: an empty handle drops only its own piece of the warning.
void Spawner::bossWarning() {
    if (transition* t = rad1.get()) t->StartBlackout();
    if (transition* t = rad4.get()) t->StartBlackout();
    if (radar_script* r = rad5.get()) r->RadarAnim();
    if (engine::GameObject* b = Boss.get()) b->setActive(true);
}

} // namespace game
