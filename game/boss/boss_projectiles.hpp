#pragma once
// The boss's shots: the water bomb (Bullet_Boss_SPeed) and the volt orb
// (Bullet_Ultra) it spits, the current that runs along a lane
// (SpeedHorizontsl), and the pieces the splitters break into (Bullet_Instant,
// Ultra_bullet_instant). Every one hurts the submarine on touch and goes; the
// bomb, the orb and the current also split when their own animation calls
// Instant, and stay until it calls Dest.
//
// The kinds differ only in a row of data: how they fly, where the hit effect
// shows, which cues they play and when they look for the submarine. The rule
// lives once in BossProjectile; a kind adds its fields, in its designer
// order, and its row.
#include "engine/animation/animator.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"
#include "game/run/speed.hpp"

#include <cstdint>

namespace engine {
class Collider;
} // namespace engine

namespace game {

class Player;

enum class BossShotFlight {
    PerFrame, // (-speed x frame time, 0) along its own axes; speed is per second
    PerStep,  // normalized direction x speed along its own axes each physics step; speed is per step
};

enum class BossShotHitAt {
    Projectile, // a random HealthVariants of the submarine, at the projectile
    Submarine,  // a random own StarVariants, where the submarine is
};

enum class FindPlayerOn { Load, Start };

struct BossShotKind {
    const char* type; // names the kind in messages
    BossShotFlight flight;
    BossShotHitAt hitEffect;
    const char* impactCue; // with effectBoom where the shot hits
    const char* splitCue;  // with the pieces at Instant; none: the kind does not split
    FindPlayerOn findPlayer;
};

// clang-format off
//                                            type                    flight                    hit effect                 impact cue         split cue                 player
inline constexpr BossShotKind kWaterBombShot{"Bullet_Boss_SPeed",    BossShotFlight::PerFrame, BossShotHitAt::Projectile, cue::BulDead,      cue::Razdvoenie,          FindPlayerOn::Load};
inline constexpr BossShotKind kVoltOrbShot  {"Bullet_Ultra",         BossShotFlight::PerFrame, BossShotHitAt::Projectile, cue::Stolknovenie, cue::SmollVustrelElectro, FindPlayerOn::Load};
inline constexpr BossShotKind kPieceShot    {"Bullet_Instant",       BossShotFlight::PerStep,  BossShotHitAt::Projectile, cue::BulDead,      nullptr,                  FindPlayerOn::Load};
inline constexpr BossShotKind kVoltPieceShot{"Ultra_bullet_instant", BossShotFlight::PerStep,  BossShotHitAt::Projectile, cue::Stolknovenie, nullptr,                  FindPlayerOn::Load};
inline constexpr BossShotKind kCurrentShot  {"SpeedHorizontsl",      BossShotFlight::PerStep,  BossShotHitAt::Submarine,  cue::DeadFish,     cue::DeadFish,            FindPlayerOn::Start};
// clang-format on

// A kind's fields as the rule reads them; the handles are written on load and start.
struct BossShotParts {
    int32_t damage;
    const Template& effectBoom;
    const VariantList* stars; // the kind's StarVariants; none on the kinds without
    engine::Handle<engine::Animator>& camAnim;
    engine::Handle<Player>& player;
    engine::Vec2 direction; // the per-step kinds' heading; unused by the others
    const Template* pieces[3]; // meetUp, meetDown, meetCenter; none on the kinds that do not split
};

class BossProjectile : public Speed {
public:
    void onLoad() override;
    void onStart() override;
    // Only an object tagged exactly "Player" is hit; the bubble's "Protected"
    // and every other tag pass through.
    void onContactBegin(engine::Collider& other) override;

    const BossShotKind& kind() const { return *kind_; }

protected:
    explicit BossProjectile(const BossShotKind& kind) : kind_(&kind) {}
    virtual BossShotParts parts() = 0;

    // The pieces and effectBoom at the projectile, unturned, then the split cue; the projectile stays.
    void split();
    void removeSelf();
    void stepAlong(engine::Vec2 direction);

private:
    void findPlayer();
    const BossShotKind* kind_;
};

// The row's flight decides which hook the kind runs.
template <BossShotFlight F>
class FlyingBossProjectile;

template <>
class FlyingBossProjectile<BossShotFlight::PerFrame> : public BossProjectile {
public:
    void eachFrame() override { scrollLeft(); }

protected:
    using BossProjectile::BossProjectile;
};

template <>
class FlyingBossProjectile<BossShotFlight::PerStep> : public BossProjectile {
public:
    void eachPhysicsStep() override { stepAlong(parts().direction); }

protected:
    using BossProjectile::BossProjectile;
};

template <const BossShotKind& K>
using BossShotBase = FlyingBossProjectile<K.flight>;

// --- the kinds ----------------------------------------------------------------

// The water bomb (Bullet_Boss_SPeed) and the volt orb (Bullet_Ultra): the
// same fields in the same order; only their rows differ. Not final: clang 14
// then misses it in getComponent's dynamic_cast from another file.
template <const BossShotKind& K>
class SplittingBossShot : public BossShotBase<K> {
public:
    HADAL_COMPONENT(SplittingBossShot)
    int32_t damage = 1;
    Template effectBoom; // where it hits, and at the split
private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;

public:
    Template meetUp, meetDown, meetCenter;

    SplittingBossShot() : BossShotBase<K>(K) {}

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name(K.type);
        d.field("damage", &SplittingBossShot::damage);
        d.field("effectBoom", &SplittingBossShot::effectBoom);
        d.field("meetUp", &SplittingBossShot::meetUp);
        d.field("meetDown", &SplittingBossShot::meetDown);
        d.field("meetCenter", &SplittingBossShot::meetCenter);
        d.method("Instant", &SplittingBossShot::Instant);
        d.method("Dest", &SplittingBossShot::Dest);
    }

    void Instant() { this->split(); }
    void Dest() { this->removeSelf(); }

protected:
    BossShotParts parts() override {
        return {damage, effectBoom, nullptr, camAnim, player, {}, {&meetUp, &meetDown, &meetCenter}};
    }
};

using Bullet_Boss_SPeed = SplittingBossShot<kWaterBombShot>;
using Bullet_Ultra = SplittingBossShot<kVoltOrbShot>;

class Bullet_Instant final : public BossShotBase<kPieceShot> {
public:
    HADAL_COMPONENT(Bullet_Instant)
    int32_t damage = 1;
    Template effectBoom;
    VariantList StarVariants; // kept for the scene; no step reads it
private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;

public:
    engine::Vec2 direction; // only its heading counts

    Bullet_Instant() : FlyingBossProjectile(kPieceShot) {}

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Bullet_Instant");
        d.field("damage", &Bullet_Instant::damage);
        d.field("effectBoom", &Bullet_Instant::effectBoom);
        d.field("StarVariants", &Bullet_Instant::StarVariants);
        d.field("direction", &Bullet_Instant::direction);
    }

protected:
    BossShotParts parts() override {
        return {damage, effectBoom, nullptr, camAnim, player, direction, {}};
    }
};

class Ultra_bullet_instant final : public BossShotBase<kVoltPieceShot> {
public:
    HADAL_COMPONENT(Ultra_bullet_instant)
    int32_t damage = 1;
    Template effectBoom;

private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;

public:
    engine::Vec2 direction;

    Ultra_bullet_instant() : FlyingBossProjectile(kVoltPieceShot) {}

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Ultra_bullet_instant");
        d.field("damage", &Ultra_bullet_instant::damage);
        d.field("effectBoom", &Ultra_bullet_instant::effectBoom);
        d.field("direction", &Ultra_bullet_instant::direction);
    }

protected:
    BossShotParts parts() override {
        return {damage, effectBoom, nullptr, camAnim, player, direction, {}};
    }
};

class SpeedHorizontsl final : public BossShotBase<kCurrentShot> {
public:
    HADAL_COMPONENT(SpeedHorizontsl)
    int32_t damage = 1;
    Template effectBoom;
    VariantList StarVariants; // its hit effects, shown on the submarine
private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;

public:
    engine::Vec2 direction;
    Template meetUp, meetDown, meetCenter;

    SpeedHorizontsl() : FlyingBossProjectile(kCurrentShot) {}

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("SpeedHorizontsl");
        d.field("damage", &SpeedHorizontsl::damage);
        d.field("effectBoom", &SpeedHorizontsl::effectBoom);
        d.field("StarVariants", &SpeedHorizontsl::StarVariants, engine::nonEmpty());
        d.field("direction", &SpeedHorizontsl::direction);
        d.field("meetUp", &SpeedHorizontsl::meetUp);
        d.field("meetDown", &SpeedHorizontsl::meetDown);
        d.field("meetCenter", &SpeedHorizontsl::meetCenter);
        d.method("Instant", &SpeedHorizontsl::Instant);
        d.method("Dest", &SpeedHorizontsl::Dest);
    }

    void Instant() { split(); }
    void Dest() { removeSelf(); }

protected:
    BossShotParts parts() override {
        return {damage, effectBoom, &StarVariants, camAnim, player, direction, {&meetUp, &meetDown, &meetCenter}};
    }
};

} // namespace game
