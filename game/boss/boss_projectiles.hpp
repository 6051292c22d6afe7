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

class Bullet_Boss_SPeed final : public BossShotBase<kWaterBombShot> {
public:
    HADAL_COMPONENT(Bullet_Boss_SPeed)
    int32_t damage = 1;
    Template effectBoom; // where it hits, and at the split
private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;

public:
    Template meetUp, meetDown, meetCenter;

    Bullet_Boss_SPeed() : FlyingBossProjectile(kWaterBombShot) {}

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Bullet_Boss_SPeed");
        d.field("damage", &Bullet_Boss_SPeed::damage);
        d.field("effectBoom", &Bullet_Boss_SPeed::effectBoom);
        d.field("meetUp", &Bullet_Boss_SPeed::meetUp);
        d.field("meetDown", &Bullet_Boss_SPeed::meetDown);
        d.field("meetCenter", &Bullet_Boss_SPeed::meetCenter);
        d.method("Instant", &Bullet_Boss_SPeed::Instant);
        d.method("Dest", &Bullet_Boss_SPeed::Dest);
    }

    void Instant() { split(); }
    void Dest() { removeSelf(); }

protected:
    BossShotParts parts() override {
        return {damage, effectBoom, nullptr, camAnim, player, {}, {&meetUp, &meetDown, &meetCenter}};
    }
};

class Bullet_Ultra final : public BossShotBase<kVoltOrbShot> {
public:
    HADAL_COMPONENT(Bullet_Ultra)
    int32_t damage = 1;
    Template effectBoom;

private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;

public:
    Template meetUp, meetDown, meetCenter;

    Bullet_Ultra() : FlyingBossProjectile(kVoltOrbShot) {}

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Bullet_Ultra");
        d.field("damage", &Bullet_Ultra::damage);
        d.field("effectBoom", &Bullet_Ultra::effectBoom);
        d.field("meetUp", &Bullet_Ultra::meetUp);
        d.field("meetDown", &Bullet_Ultra::meetDown);
        d.field("meetCenter", &Bullet_Ultra::meetCenter);
        d.method("Instant", &Bullet_Ultra::Instant);
        d.method("Dest", &Bullet_Ultra::Dest);
    }

    void Instant() { split(); }
    void Dest() { removeSelf(); }

protected:
    BossShotParts parts() override {
        return {damage, effectBoom, nullptr, camAnim, player, {}, {&meetUp, &meetDown, &meetCenter}};
    }
};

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
        d.field("StarVariants", &SpeedHorizontsl::StarVariants);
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
