/*
 * Turns the score, the boss's health and random draws into animation triggers. eachFrame waits for
 * the score and fires the entrance once, which moves bossAttacked to 2 and so opens Skills. Rand
 * stores both draws, and Skills later combines them with the current Boss_Enemy health through
 * bossAttackFor. The moves, shots and summons act at once and touch none of that state.
 * Move_Megolodon shares only the Boss_Enemy health and answers a projectile with its own draw.
 */
#include "game/boss/boss_brain.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/services/log.hpp"
#include "engine/services/random.hpp"
#include "game/boss/boss_health.hpp"
#include "game/core/cues.hpp"
#include "game/core/tags.hpp"
#include "game/run/score_meneger.hpp"

#include <cstddef>

namespace game {

namespace {

template <std::size_t N>
const BossAttack& row(const BossAttack (&table)[N], int32_t draw) {
    // Draws count from 1, so draw 1 reads table[0]; with the six-row table, 0 or 7 falls through
    // to table[5].
    if (draw >= 1 && draw <= static_cast<int32_t>(N)) return table[draw - 1];
    return table[N - 1];
}

} // namespace

const BossAttack& bossAttackFor(int32_t health, int32_t randomAttack, int32_t ultimateRandom) {
    // Health 20 still uses the plain table, 19 the wounded one: draw 3 means kBossSummon in the
    // first and kBossShoot in the second.
    if (health >= kBossWoundedBelow) return row(kBossPlainTable, randomAttack);
    return row(kBossWoundedTable, ultimateRandom);
}

// --- Megolodn_Mein_Skript ------------------------------------------------------

void Megolodn_Mein_Skript::onStart() {
    BossAmiantion.reset(gameObject().getComponent<engine::Animator>());
    scoremeneger.reset(world().findObjectOfType<ScoreMeneger>());
    hp.reset(world().findObjectOfType<Boss_Enemy>());
    if (!scoremeneger)
        world().log().errorf("Megolodn_Mein_Skript on '{}': scoremeneger finds no ScoreMeneger; the boss never enters",
                             gameObject().path());
    if (!hp)
        world().log().errorf("Megolodn_Mein_Skript on '{}': hp finds no Boss_Enemy; Skills starts no attack",
                             gameObject().path());
}

bool Megolodn_Mein_Skript::scoreReached() const {
    const ScoreMeneger* sm = scoremeneger.get();
    return sm && sm->score >= kBossEntranceScore;
}

void Megolodn_Mein_Skript::eachFrame() {
    if (!scoreReached() || bossAttacked != 1 || CheckPoint != 1) return;
    if (engine::Animator* a = BossAmiantion.get()) a->setTrigger("Spawn");
    // Both flags advance even without an Animator, so the entrance is never retried.
    CheckPoint = 2;
    bossAttacked = 2;
}

void Megolodn_Mein_Skript::Rand() {
    // Both every time, whatever the phase: the next Skills may find the other one.
    RandomAttack = world().random().range(1, 5);
    // The upper bound is excluded: 1..6 here and 1..4 above, one draw per table row.
    UltimateRandom = world().random().range(1, 7);
}

void Megolodn_Mein_Skript::Skills() {
    // The score is tested on every call, so a fall below 2000 after the entrance would hold
    // attacks back.
    if (!scoreReached() || bossAttacked < 2) return;
    const Boss_Enemy* boss = hp.get();
    if (!boss) return;
    // The draws are read, not used up: a second Skills without a Rand between them repeats the
    // same draw.
    const BossAttack& attack = bossAttackFor(boss->health, RandomAttack, UltimateRandom);
    if (attack.charged) playCue(world(), cue::SoundNakopleniyaEnergii);
    if (engine::Animator* a = BossAmiantion.get()) a->setTrigger(attack.trigger);
}

void Megolodn_Mein_Skript::Up() { move(YincremetY); }

void Megolodn_Mein_Skript::Down() { move(-YincremetY); }

void Megolodn_Mein_Skript::HorizontalX() { move(YincrmetX); }

void Megolodn_Mein_Skript::move(float dy) { targePos = jumpAlongY(gameObject(), dy); }

void Megolodn_Mein_Skript::Partical() {
    playCue(world(), cue::Move);
    spawnEffect(*this, StarVariants);
}

void Megolodn_Mein_Skript::ShootCommon() {
    playCue(world(), cue::VistrelVodyanoiBomb);
    spawnAtMarker(world(), StarVariants, FirePoint.get());
    spawnAtMarker(world(), bulletCommon, FirePoint.get());
}

void Megolodn_Mein_Skript::ShootUltiate() {
    playCue(world(), cue::VistrelElectro);
    spawnAtMarker(world(), bulletultimate, FirePoint.get());
}

void Megolodn_Mein_Skript::SpawnShark() {
    playCue(world(), cue::BulDead);
    spawnAtMarker(world(), instatiationShark, PointSpawn.get());
}

// --- Move_Megolodon ------------------------------------------------------------

void Move_Megolodon::onStart() {
    enemyBoss.reset(gameObject().getComponentInParent<Megolodn_Mein_Skript>());
    hp.reset(world().findObjectOfType<Boss_Enemy>());
    animatorBoss.reset(gameObject().getComponentInParent<engine::Animator>());
    if (!hp)
        world().log().errorf("Move_Megolodon on '{}': hp finds no Boss_Enemy; the boss never dodges",
                             gameObject().path());
}

void Move_Megolodon::Rand() { RandomMove = world().random().range(1, 3); }

void Move_Megolodon::onContactBegin(engine::Collider& other) {
    if (other.gameObject().tag != tag::Projectile) return;
    const Boss_Enemy* boss = hp.get();
    if (!boss || boss->health > kBossDodgesAtOrBelow) return;
    // Redrawn for each dodge, so an earlier Rand has no effect on this one; 2 goes down, 1 goes
    // up.
    Rand();
    if (engine::Animator* a = animatorBoss.get()) a->setTrigger(RandomMove == 2 ? "MoveDownBoss" : "MoveUpBoss");
}

} // namespace game
