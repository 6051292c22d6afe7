#pragma once
// Spawner: the level director. Each frame it reads the run's score and runs
// the stage that owns the score's band; each stage spawns its waves on a timer
// and, after a spawn, retunes the timer and the scroll speed of the templates
// the waves are made of. It also fades the lights at 1001 and 1201 points and
// raises the boss warning shortly before 2000.
//
// The speeds it writes sit on templates, which outlive the scene: a value
// left by one run is where the next run starts until a preset writes it again.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "game/core/actions.hpp"
#include "game/run/fades.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/template_slots.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace game {

namespace spawner_detail {
constexpr bool sameName(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}
// The index of a mover in the shared slot table, by its field name.
constexpr std::size_t slotOf(const char* behaviourField) {
    for (std::size_t i = 0; i < kTemplateSlots.size(); ++i)
        if (sameName(kTemplateSlots[i].behaviourField, behaviourField)) return i;
    return kTemplateSlots.size();
}
} // namespace spawner_detail

class Spawner : public engine::Behaviour {
public:
    HADAL_COMPONENT(Spawner)

    // chil ... coin (templates, set in the scene) and gren ... money (their movers, resolved by OMG()).
    TemplateSlots slots;

    // The overlays and the boss warning (scene objects) and their fades (resolved on start).
    engine::Handle<engine::GameObject> black, lightup1, lightup2, lightup3;
    engine::Handle<transition> down1, down2, down3, down4;
    engine::Handle<engine::GameObject> radar_text, Enemyyy, golova;
    engine::Handle<transition> rad1, rad4;
    engine::Handle<radar_script> rad5;
    engine::Handle<engine::GameObject> Boss; // the boss, inactive until the warning switches it on

    // The waves of the stages.
    VariantList StarVariants, MetalVariants, FuguVariants, KusVariedls, anglerVaredls, FishSpeedVaredls,
        PiratEnemyVaredls, SharkVaredls, VaredlsNingth, FinalVaribls;

    float startTimeBtwSpawn = 0; // the current spawn interval; every preset overwrites it
    float decreaseTime = 0;      // how much the interval changes after a spawn
    float minTime = 0.65f;       // limit of the first, third and eleventh stages; switch of the boss stage
    float minMetalTime = 3.0f;   // limit of the second and fourth to tenth stages
    float minFinalTime = 0.65f;  // limit of the final stage

    template <class D>
    static void describe(D& d) {
        d.name("Spawner");
        TemplateSlots::describe<Spawner>(d);
        d.field("black", &Spawner::black);
        d.field("lightup1", &Spawner::lightup1);
        d.field("lightup2", &Spawner::lightup2);
        d.field("lightup3", &Spawner::lightup3);
        d.field("radar_text", &Spawner::radar_text);
        d.field("Enemyyy", &Spawner::Enemyyy);
        d.field("golova", &Spawner::golova);
        d.field("Boss", &Spawner::Boss);
        d.field("StarVariants", &Spawner::StarVariants, engine::nonEmpty());
        d.field("MetalVariants", &Spawner::MetalVariants, engine::nonEmpty());
        d.field("FuguVariants", &Spawner::FuguVariants, engine::nonEmpty());
        d.field("KusVariedls", &Spawner::KusVariedls, engine::nonEmpty());
        d.field("anglerVaredls", &Spawner::anglerVaredls, engine::nonEmpty());
        d.field("FishSpeedVaredls", &Spawner::FishSpeedVaredls, engine::nonEmpty());
        d.field("PiratEnemyVaredls", &Spawner::PiratEnemyVaredls, engine::nonEmpty());
        d.field("SharkVaredls", &Spawner::SharkVaredls, engine::nonEmpty());
        d.field("VaredlsNingth", &Spawner::VaredlsNingth, engine::nonEmpty());
        d.field("FinalVaribls", &Spawner::FinalVaribls, engine::nonEmpty());
        d.field("startTimeBtwSpawn", &Spawner::startTimeBtwSpawn);
        d.field("decreaseTime", &Spawner::decreaseTime);
        d.field("minTime", &Spawner::minTime);
        d.field("minMetalTime", &Spawner::minMetalTime);
        d.field("minFinalTime", &Spawner::minFinalTime);
        d.method("OMG", &Spawner::OMG);
        d.method("Onelvl", &Spawner::Onelvl);
        d.method("Twolvl", &Spawner::Twolvl);
        d.method("Freelvl", &Spawner::Freelvl);
        d.method("Fivelvl", &Spawner::Fivelvl);
        d.method("Fourthlvl", &Spawner::Fourthlvl);
        d.method("Sevenlvl", &Spawner::Sevenlvl);
        d.method("Eightlvl", &Spawner::Eightlvl);
        d.method("Ninthlvl", &Spawner::Ninthlvl);
        d.method("Tenthslvl", &Spawner::Tenthslvl);
        d.method("Eleven", &Spawner::Eleven);
        d.method("Bosslvl", &Spawner::Bosslvl);
        d.method("FinaLlvl", &Spawner::FinaLlvl);
        d.method("SpeedMetalPlus", &Spawner::SpeedMetalPlus);
        d.method("SpeedMetalMinus", &Spawner::SpeedMetalMinus);
        d.method("UrovnyatMetal", &Spawner::UrovnyatMetal);
    }

    void onStart() override;
    void eachFrame() override;

    // Resolves the 31 movers from their templates; a template without a mover
    // of its slot's type leaves the slot empty, and nothing writes it.
    void OMG();

    // The twelve stages, each run once a frame while the score is in its band.
    void Onelvl();
    void Twolvl();
    void Freelvl();
    void Fivelvl();
    void Fourthlvl();
    void Sevenlvl();
    void Eightlvl();
    void Ninthlvl();
    void Tenthslvl();
    void Eleven();
    void Bosslvl();
    void FinaLlvl();

    void SpeedMetalPlus();  // gren1 ... gren16, then bulletscript: +0.1
    void SpeedMetalMinus(); // the same seventeen: -0.1
    void UrovnyatMetal();   // gren1 ... gren16 back to 7

    // Run state, read-only (tests and debug views).
    int32_t stageCounter() const { return bulletprivate; }
    float spawnCountdown() const { return timeBtwSpawn; }
    float metalCountdown() const { return timeBtwMetal; }
    float finalCountdown() const { return timeBtwFinal; }

private:
    // One stage as data. Every stage runs the same steps (runStage): the
    // preset once, then the countdown, and after each spawn a strict test of
    // the interval against its limit that decides whether interval and speeds
    // change. Only the values below differ from stage to stage.
    //
    // To change a stage, edit its row in kStages (spawner.cpp). A list of
    // speeds is a list of slots of the shared template table, in the order
    // they are written.
    using SlotList = std::span<const std::size_t>;
    using Step = void (Spawner::*)();
    static constexpr int32_t kNoGuard = 0; // the stage counter starts at 1: no preset ever runs
    struct Stage {
        int32_t upTo;                      // its band: scores above the row before, up to this
        void (Spawner::*before)(int32_t);  // what its band does before the stage (fades, warning); may be none
        int32_t guard;                     // the preset runs when the stage counter is here
        SlotList preset;                   // these speeds are set to presetSpeed, in order
        float presetSpeed;
        Step afterPreset;                  // then this, if any
        float presetInterval;              // and the interval is set to this
        float Spawner::*countdown;         // the countdown it runs
        VariantList Spawner::*waves;       // the list its waves come from
        float respawnInterval;             // above 0: every spawn first sets the interval to this
        float Spawner::*limit;             // the interval's limit
        int direction;                     // -1: shortens while above the limit; +1: lengthens while below
        SlotList tuned;                    // after a spawn that changes the interval: these speeds += nudge
        float nudge;
        Step afterTuning;                  // then this, if any
    };
    enum StageRow { kOne, kTwo, kThree, kFive, kFour, kSeven, kEight, kNinth, kTenth, kEleven, kBoss, kFinal, kStageCount };
    static const Stage kStages[kStageCount]; // in band order

    void runStage(const Stage& stage);
    void darkBand(int32_t score);    // 1001 ... 1200: the lights go out, once
    void lightBand(int32_t score);   // 1201 ... 1400: and come back, once, after the dark band
    void warningBand(int32_t score); // 1801 ... 2000: the boss warning from 1985, once
    void bossSpeedsOnce();           // the boss stage's one-shot preset, with its first tuned spawn

    void setSpeed(std::size_t slot, float v);
    void addSpeed(std::size_t slot, float dv);
    // The preset step: true (and the counter moves on) when the counter is at this stage's guard.
    bool presetDue(int32_t guard);
    void spawnWave(const VariantList& waves);
    void lightsDown();
    void lightsUp();
    void bossWarning();

    engine::Handle<ScoreMeneger> scoremeneger;
    int32_t once = 1;          // the two overlay fades: 1, then 2, then 3
    int32_t bosses = 1;        // the boss stage's one-shot preset
    int32_t twocikl = 1;       // the boss warning's one-shot
    int32_t bulletprivate = 1; // which stage preset runs next
    float timeBtwSpawn = 0;    // countdown of the first and third stages
    float timeBtwMetal = 0;    // countdown shared by the second to eleventh stages and the boss stage
    float timeBtwFinal = 0;    // countdown of the final stage
};

} // namespace game
