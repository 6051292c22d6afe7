#pragma once
// The boss's brain (Megolodn_Mein_Skript) and its dodge (Move_Megolodon).
//
// The fight lives in the boss's animations: code only fires a trigger to
// start an animation, and the animations call back at marked frames. The
// idle loop calls Rand, then Skills, which fires the attack the last draw
// picked; the attack animations call the moves, shots and summons below.
// Code never sequences attacks itself, so every pattern is asset data.
//
// Two tables pick the attack, chosen anew at every Skills by the boss's
// health: from 20 up the four plain attacks, below 20 the same four
// reordered plus the two charged ultimates. From 20 down the boss also
// dodges the player's shots, so at exactly 20 it dodges yet still fights
// with the plain table.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/core/actions.hpp"

#include <cstdint>

namespace engine {
class Collider;
} // namespace engine

namespace game {

class Boss_Enemy;
class ScoreMeneger;

// The entrance fires at the first frame with this score or more.
inline constexpr int32_t kBossEntranceScore = 2000;
// Below this health the wounded table is used.
inline constexpr int32_t kBossWoundedBelow = 20;
// At this health or less the boss dodges.
inline constexpr int32_t kBossDodgesAtOrBelow = 20;

// One attack: the trigger that starts its animation; a charged one plays
// the charge cue ("Sound_Nakopleniz_energii") just before.
struct BossAttack {
    const char* trigger;
    bool charged;
};

inline constexpr BossAttack kBossBiteUp{"Attack_Up_boss", false};
inline constexpr BossAttack kBossBiteDown{"Attack_Down_boss", false};
inline constexpr BossAttack kBossSummon{"Instatiation_Boss", false};
inline constexpr BossAttack kBossShoot{"Shoot_Boss", false};
inline constexpr BossAttack kBossUltraBite{"Ultra_Attack_boss", true};
inline constexpr BossAttack kBossUltraShoot{"Ultra_Shoot_Boss", true};

// Indexed by the draw; a draw outside the table (0 before any Rand) takes the last row.
inline constexpr BossAttack kBossPlainTable[] = {kBossBiteUp, kBossBiteDown, kBossSummon, kBossShoot};
inline constexpr BossAttack kBossWoundedTable[] = {kBossBiteUp, kBossBiteDown,   kBossShoot,
                                                   kBossSummon, kBossUltraBite, kBossUltraShoot};

// The attack for this health and these draws (plain draw 1..4, wounded draw 1..6).
const BossAttack& bossAttackFor(int32_t health, int32_t randomAttack, int32_t ultimateRandom);

class Megolodn_Mein_Skript : public engine::Behaviour {
public:
    HADAL_COMPONENT(Megolodn_Mein_Skript)
    VariantList StarVariants; // move effects at the boss, muzzle effects at FirePoint
private:
    engine::Vec2 targePos{0, 0}; // where the last move put the boss
public:
    float YincremetY = 0; // step of Up and Down
    float YincrmetX = 0;  // step of HorizontalX, which moves along y too
private:
    int32_t CheckPoint = 1;     // 2 once the entrance fired
    int32_t RandomAttack = 0;   // last plain draw
    int32_t UltimateRandom = 0; // last wounded draw
public:
    engine::Handle<engine::GameObject> FirePoint;  // the mouth: every shot's position and heading
    engine::Handle<engine::GameObject> PointSpawn; // where summoned sharks appear, and their heading
    VariantList bulletCommon;
    VariantList bulletultimate;
    VariantList instatiationShark;

private:
    engine::Handle<engine::Animator> BossAmiantion; // the controller on this object
    engine::Handle<ScoreMeneger> scoremeneger;
    engine::Handle<Boss_Enemy> hp;
    int32_t bossAttacked = 1; // 2 once the entrance fired

public:
    template <class D>
    static void describe(D& d) {
        d.name("Megolodn_Mein_Skript");
        d.field("StarVariants", &Megolodn_Mein_Skript::StarVariants, engine::nonEmpty());
        d.field("YincremetY", &Megolodn_Mein_Skript::YincremetY);
        d.field("YincrmetX", &Megolodn_Mein_Skript::YincrmetX);
        d.field("FirePoint", &Megolodn_Mein_Skript::FirePoint);
        d.field("PointSpawn", &Megolodn_Mein_Skript::PointSpawn);
        d.field("bulletCommon", &Megolodn_Mein_Skript::bulletCommon, engine::nonEmpty());
        d.field("bulletultimate", &Megolodn_Mein_Skript::bulletultimate, engine::nonEmpty());
        d.field("instatiationShark", &Megolodn_Mein_Skript::instatiationShark, engine::nonEmpty());
        d.method("Rand", &Megolodn_Mein_Skript::Rand);
        d.method("Skills", &Megolodn_Mein_Skript::Skills);
        d.method("Up", &Megolodn_Mein_Skript::Up);
        d.method("Down", &Megolodn_Mein_Skript::Down);
        d.method("HorizontalX", &Megolodn_Mein_Skript::HorizontalX);
        d.method("Partical", &Megolodn_Mein_Skript::Partical);
        d.method("ShootCommon", &Megolodn_Mein_Skript::ShootCommon);
        d.method("ShootUltiate", &Megolodn_Mein_Skript::ShootUltiate);
        d.method("SpawnShark", &Megolodn_Mein_Skript::SpawnShark);
    }

    void onStart() override;
    void eachFrame() override; // the entrance check

    // Called by the boss's animations.
    void Skills();      // starts the attack the last Rand drew; nothing before the entrance
    void Up();          // YincremetY up at once
    void Down();        // YincremetY down at once
    void HorizontalX(); // YincrmetX along y at once
    void Partical();    // "Move" and a star at the boss, unturned
    void ShootCommon(); // "Vistrel_vodyanoi_bomb", a star and a common shot at FirePoint
    void ShootUltiate(); // "Vistrel_electro" and an ultimate shot at FirePoint
    void SpawnShark();  // "BulDead" and a shark at PointSpawn

    // True once "Spawn" has fired; it never goes back.
    bool hasEntered() const { return bossAttacked == 2; }

private:
    void Rand(); // draws both tables' next attack; only animations call it
    void move(float dy);
    bool scoreReached() const;
};

class Move_Megolodon : public engine::Behaviour {
public:
    HADAL_COMPONENT(Move_Megolodon)

private:
    engine::Handle<Megolodn_Mein_Skript> enemyBoss; // resolved for the scene; no step reads it
    engine::Handle<Boss_Enemy> hp;
    engine::Handle<engine::Animator> animatorBoss; // nearest controller on this object or above
    int32_t RandomMove = 0;                        // last dodge draw, 1 up or 2 down

public:
    template <class D>
    static void describe(D& d) {
        d.name("Move_Megolodon");
        d.method("Rand", &Move_Megolodon::Rand);
    }

    void onStart() override;
    // A "Projectile" reaching the area makes the wounded boss dodge up or down.
    void onContactBegin(engine::Collider& other) override;
    void Rand(); // redraws the dodge without firing it
};

} // namespace game
