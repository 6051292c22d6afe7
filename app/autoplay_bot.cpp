#include "app/autoplay_bot.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/arsenal/bullet.hpp"
#include "game/arsenal/game_ui.hpp"
#include "game/arsenal/gun.hpp"
#include "game/boss/boss_brain.hpp"
#include "game/boss/boss_health.hpp"
#include "game/boss/boss_projectiles.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/biting_fish.hpp"
#include "game/enemies/enemy_health.hpp"
#include "game/enemies/lane_hop.hpp"
#include "game/enemies/pirates.hpp"
#include "game/enemies/puffers.hpp"
#include "game/enemies/rammers_and_mines.hpp"
#include "game/enemies/sharks.hpp"
#include "game/menus/main_menu.hpp"
#include "game/run/pause.hpp"
#include "game/run/pickup_movers.hpp"
#include "game/run/player.hpp"
#include "game/run/speed.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace hadal {

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();
constexpr float kLaneReach = 0.75f;   // an object this close to a lane's centre is in it (either side of a gap)
constexpr float kBehind = 0.7f;       // objects this far behind the submarine's nose still matter
// Frames between two looks at the lanes: a decent player's reaction time, 0.2 to 0.3 s.
constexpr int kReactionFrames[2] = {12, 18};

// Panels: a person waits for the screen to change after a press, and reads a game-over panel first.
constexpr int kPanelPressWaitFrames = 40;
constexpr int kReadGameOverFrames = 30;

// Seeing.
constexpr float kSettledWithin = 0.05f;  // farther than this from its target lane, the submarine is still stepping
constexpr float kBlindSight = 20;        // with no camera, how far ahead of the submarine the bot looks
constexpr float kPictureWide = 16.0f, kPictureHigh = 9.0f; // the picture is always 16:9
constexpr float kEdgeMargin = 0.5f;      // just past the right edge: about to scroll into view
constexpr float kUnknownSpeed = 7.0f;    // a hazard with no mover of its own: assume a middling speed
constexpr float kSlowest = 1.0f;         // slower ones count as this, so a standing one still arrives
constexpr float kNose = 0.7f, kTail = 0.6f; // the submarine's hull ahead of and behind its centre

// What a player learns of the creatures by meeting them: how far ahead of its
// middle each one hurts (a biter's lunge, a shooter's line) and how far out a
// charger notices the submarine and how much faster it comes then.
constexpr float kFishBite = 1.35f, kAnglerBite = 1.5f, kSharkBite = 2.4f;
constexpr float kPufferLine = 8.6f, kPirateLine = 8.9f, kWhaleLine = 9.4f;
constexpr float kDashNotice = 5.2f, kDashBoost = 6.0f;   // a fast fish
constexpr float kChargeNotice = 5.9f, kChargeBoost = 5.0f; // a hopper

// The boss, as a player learns it: its lunge comes this long before the bite lands, so its
// lane is safe until then; its shots that burst throw pieces into the lanes either side.
constexpr float kLungeLead = 0.5f;
constexpr float kBossLaneWorth = 0.25f;  // per slot in the boss's lane with cartridges to fire at it
constexpr int kBossLaneSlots = 6;        // how far ahead its lane is known: it moves at its next attack
constexpr float kShotBand = 0.65f;       // a shot this close to a lane's height hits a submarine in it
constexpr float kFirstShotSpeed = 12.0f; // a shot seen once: assume it flies straight at us this fast
constexpr float kShotSoonest = 0.5f, kShotLatest = 1.6f; // after the boss fires, its shot sweeps our hull
constexpr float kBurstLead = 0.25f;      // its pieces reach the lanes beside it this much sooner than it reaches us
constexpr int kFireFrames = 8;           // between looks, fire at the boss this often while it is in our lane

// What a pickup coming down a lane is worth, coins being 1: ammunition and repairs only when short of them.
constexpr float kCoinWorth = 1.0f;
constexpr float kAmmoWorth = 2.5f;
constexpr float kRepairWorth = 4.0f;

// Planning: the next seconds cut into slots; each slot the submarine stays or takes one step.
constexpr float kSlot = 0.1f;            // one step and a little (a step takes 1.5 / 18 s)
constexpr int kSlots = 25;               // 2.5 s ahead: as far as the screen shows at the quickest scroll
constexpr int kSlotFrames = 6;           // a slot in frames, for a planned second step
constexpr int kPlannedSlots = 4;         // how much of a plan is carried out before the next look
constexpr float kEarly = 0.12f;          // seconds to spare before a hazard comes...
constexpr float kLate = 0.06f;           // ...and after it has gone by
constexpr float kStepCost = 0.3f;        // each step costs this much worth: stay put unless it pays...
constexpr float kLateStep = 0.02f;       // ...and a little more per slot it waits: step early, not at the last moment
constexpr float kEdgeCost = 0.02f;       // per slot in an outer lane, which leaves one way out
constexpr float kHit = 100.0f;           // the cost of a slot in a hazard's way; a later one costs less
constexpr float kTieBreak = 0.05f;       // random worth of at most this, so equal lanes are picked by chance

// Shooting and the bubble.
constexpr float kShootWithin = 1.3f;     // shoot a hazard in our lane arriving sooner than this
constexpr float kHuntWithin = 2.5f;      // an enemy we can finish, this close, is worth the cartridges
constexpr float kBubbleWithin = 0.45f;   // raise the bubble when a hit this close cannot be dodged
constexpr int kSpareAmmo = 3;            // below this many cartridges, shoot only when cornered

// While a lane hurts, in seconds from now.
struct Span {
    float from, to;
};

struct Lane {
    std::vector<Span> danger;
    float bossWorth = 0;   // the boss is in this lane for the next slots, and we can shoot
    std::vector<std::pair<float, float>> pickups; // seconds until one passes us, its worth
    float threat = kNever; // seconds until the first hazard reaches the submarine
    bool shootable = false; // that first hazard is an enemy our bullets can finish
    float prey = kNever;   // seconds until the nearest enemy the magazine can finish reaches us
    int preyHealth = 0;    // how many hits that one still takes
    int shotsOut = 0;      // our own bullets on their way down this lane
};

// One look at the run: the submarine's lanes and what comes down each.
struct Sight {
    float step = 0;       // one lane step, world units
    engine::Vec2 at;      // the submarine
    bool moving = false;  // still stepping to its target lane
    int lo = 0, hi = 0;   // the lanes it can reach, in steps from y = 0
    int here = 0;         // its lane (the one it is stepping to, while moving)
    float seeTo = 0;      // the right edge of the view
    int ammo = 0, fullAmmo = 0;
    bool bossInLane = false; // the boss is in our lane and a shot now would meet it
    std::vector<Lane> lanes; // lo to hi

    Lane& lane(int l) { return lanes[static_cast<std::size_t>(l - lo)]; }
    // Calls f on each lane that height y is in.
    template <class F>
    void eachLaneOf(float y, F&& f) {
        for (int l = lo; l <= hi; ++l)
            if (std::fabs(y - static_cast<float>(l) * step) < kLaneReach) f(lane(l));
    }
    bool inView(const engine::GameObject& o, float tail) const {
        return o.position().x - at.x > -(tail + kTail) && o.position().x <= seeTo;
    }
};

float speedOf(const engine::GameObject& o) {
    const auto* mover = o.getComponent<game::Speed>();
    return std::max(mover ? mover->speed : kUnknownSpeed, kSlowest);
}

// Half the length the object shows along its lane.
float halfLength(const engine::GameObject& o) {
    if (const auto* look = o.getComponentInChildren<engine::SpriteRenderer>()) return look->size.x * 0.5f;
    return kBehind;
}

// How a hazard comes at the submarine, as a player who has met it reads it.
struct Approach {
    float front = 0;   // how far ahead of its middle it hurts
    float tail = 0;    // its body behind its middle
    float notice = 0;  // a charger: from this far ahead of its middle it sees the submarine...
    float boost = 0;   // ...and comes this much faster
};

Approach approachOf(const engine::GameObject& o) {
    Approach a;
    a.tail = halfLength(o);
    a.front = a.tail;
    if (o.getComponent<game::Fish_kus>()) a.front = std::max(a.front, kFishBite);
    if (o.getComponent<game::Angler_skript>()) a.front = std::max(a.front, kAnglerBite);
    if (o.getComponent<game::Shark_Defold>()) a.front = std::max(a.front, kSharkBite);
    if (o.getComponent<game::EnemyFugu>()) a.front = kPufferLine;
    if (o.getComponent<game::PirateShoot>()) a.front = kPirateLine;
    if (o.getComponent<game::Shoot_Whale_Shark>()) a.front = kWhaleLine;
    if (o.getComponent<game::Fish_speed>()) a.notice = kDashNotice, a.boost = kDashBoost;
    if (o.getComponent<game::LaneHop>()) a.notice = kChargeNotice, a.boost = kChargeBoost;
    return a;
}

// When a hazard `dx` ahead of the submarine hurts its lane, in seconds from now.
Span spanOf(float dx, float v, const Approach& a) {
    const float toFront = dx - a.front - kNose; // until what hurts meets our nose
    float from = std::max(toFront, 0.0f) / v;
    if (a.boost > 0) {
        const float toNotice = std::max(dx - a.notice - kNose, 0.0f);
        const float rest = std::max(toFront - toNotice, 0.0f);
        from = toNotice / v + rest / (v + a.boost);
    }
    return {from, std::max(dx + a.tail + kTail, 0.0f) / v};
}

// Where the submarine is, its lanes, the view and its cartridges; none when it has no lanes.
std::optional<Sight> lookAtSubmarine(engine::World& world, game::Player& player) {
    Sight s;
    s.step = player.Yincerement;
    s.at = player.gameObject().position();
    s.moving = std::fabs(s.at.y - player.target().y) > kSettledWithin;
    s.lo = -static_cast<int>(std::ceil(-player.minHeight / s.step));
    s.hi = static_cast<int>(std::ceil(player.maxHeight / s.step));
    if (s.hi < s.lo) return std::nullopt;
    s.here = std::clamp(static_cast<int>(std::lround((s.moving ? player.target().y : s.at.y) / s.step)), s.lo, s.hi);

    // What can be seen: from behind the submarine's nose to the right edge of the view.
    s.seeTo = s.at.x + kBlindSight;
    if (const engine::Camera* c = engine::mainCamera(world))
        s.seeTo = c->gameObject().position().x + c->halfHeight * kPictureWide / kPictureHigh + kEdgeMargin;

    const game::Gun* gun = player.gameObject().getComponent<game::Gun>();
    s.ammo = gun ? gun->currentAmmo : 0;
    s.fullAmmo = gun ? gun->fullAmmo : 0;
    s.lanes.resize(static_cast<std::size_t>(s.hi - s.lo + 1));
    return s;
}

void addDanger(Lane& l, Span span, bool shootable) {
    l.danger.push_back(span);
    if (span.from < l.threat) {
        l.threat = span.from;
        l.shootable = shootable;
    }
}

// Our bullets on their way down each lane.
void lookAtOwnShots(engine::World& world, Sight& s) {
    for (game::Bullet* b : world.findObjectsOfType<game::Bullet>())
        if (b->gameObject().position().x > s.at.x) s.eachLaneOf(b->gameObject().position().y, [](Lane& l) { ++l.shotsOut; });
}

// Each lane's hazards, as a player who has met the creatures reads them: a
// biter's lunge reaches ahead of it, a shooter's lane is unsafe well before it
// arrives, a hopper will also take the other lane of its pair, and a charger
// comes in faster once it has seen the submarine; shots in flight are hazards
// of their own. An enemy that the bullets already on their way will finish is
// no danger any more.
void lookAtHazards(engine::World& world, Sight& s, std::vector<HopperSeen>& hoppers) {
    std::vector<HopperSeen> still;
    std::vector<engine::GameObject*> gear = world.findAllByTag(game::tag::Gear);
    std::sort(gear.begin(), gear.end(), [](auto* a, auto* b) { return a->position().x < b->position().x; });
    std::vector<int> shotsLeft;
    for (const Lane& l : s.lanes) shotsLeft.push_back(l.shotsOut);
    for (engine::GameObject* o : gear) {
        const Approach a = approachOf(*o);
        if (!s.inView(*o, a.tail)) continue;
        const float dx = o->position().x - s.at.x;
        const float v = speedOf(*o);
        const auto* enemy = o->getComponent<game::Enemy>();
        const bool killable = enemy && enemy->health <= s.ammo;
        if (enemy && dx > 0) { // the bullets on their way in its lane meet it first
            bool doomed = false;
            s.eachLaneOf(o->position().y, [&](Lane& l) {
                int& left = shotsLeft[static_cast<std::size_t>(&l - s.lanes.data())];
                if (!doomed && left >= enemy->health) left -= enemy->health, doomed = true;
            });
            if (doomed) continue;
        }
        const Span span = spanOf(dx, v, a);
        s.eachLaneOf(o->position().y, [&](Lane& l) { addDanger(l, span, killable); });
        if (o->getComponent<game::LaneHop>()) {
            // It dips one lane from where it came in and comes back: remember where that was.
            auto seen = std::find_if(hoppers.begin(), hoppers.end(), [&](const HopperSeen& h) { return h.hopper.get() == o; });
            const float first = seen != hoppers.end() ? seen->firstY : o->position().y;
            still.push_back({engine::Handle<engine::GameObject>(o), first});
            const float other = std::fabs(o->position().y - first) < s.step * 0.5f ? first - s.step : first;
            s.eachLaneOf(other, [&](Lane& l) { addDanger(l, span, false); });
        }
        if (killable && dx > 0) {
            const float meet = dx / v;
            s.eachLaneOf(o->position().y, [&](Lane& l) {
                if (meet < l.prey) l.prey = meet, l.preyHealth = enemy->health;
            });
        }
    }
    hoppers = std::move(still);
    for (game::FuguBullet* shot : world.findObjectsOfType<game::FuguBullet>()) {
        const engine::GameObject& o = shot->gameObject();
        const Approach a{halfLength(o), halfLength(o), 0, 0};
        if (!s.inView(o, a.tail)) continue;
        const Span span = spanOf(o.position().x - s.at.x, speedOf(o), a);
        s.eachLaneOf(o.position().y, [&](Lane& l) { addDanger(l, span, false); });
    }
}

// The boss as a player watches it: which lane it is in, and whether it is
// winding up a bite (its mouth opens, it draws back, then lunges down its
// lane; an ultimate bite dives to another lane first). The bite lane is safe
// until the lunge, which lands at the bite frame of the animation.
const engine::AnimationClip* clipOf(const engine::Animator& a) {
    const engine::AnimatorController* c = a.controllerAsset();
    if (!c) return nullptr;
    const int i = c->stateIndex(a.currentState());
    return i < 0 ? nullptr : c->states[static_cast<std::size_t>(i)].clip.get();
}

float eventTime(const engine::AnimationClip& clip, const char* method) {
    for (const auto& e : clip.events)
        if (e.method == method) return e.time;
    return -1;
}

// A shot the boss is about to fire: its mouth opens, and a moment later the shot and its
// burst sweep its lane and the lanes beside it.
void lookAtComingShots(Sight& s, const engine::AnimationClip& clip, float t, float y, float dive, float diveBy) {
    for (const auto& e : clip.events) {
        if (e.time <= t || (e.method != "ShootCommon" && e.method != "ShootUltiate")) continue;
        const float lane = dive > t && e.time > dive ? y + diveBy : y;
        const Span span{e.time - t + kShotSoonest, e.time - t + kShotLatest};
        for (int l = s.lo; l <= s.hi; ++l)
            if (std::fabs(static_cast<float>(l) * s.step - lane) < s.step + kShotBand) addDanger(s.lane(l), span, false);
    }
}

void lookAtBoss(engine::World& world, Sight& s) {
    for (game::Megolodn_Mein_Skript* boss : world.findObjectsOfType<game::Megolodn_Mein_Skript>()) {
        const engine::GameObject& o = boss->gameObject();
        const auto* health = o.getComponentInChildren<game::Boss_Enemy>();
        const auto* anim = o.getComponent<engine::Animator>();
        if (!boss->hasEntered() || !health || health->health <= 0 || !anim) continue;
        const engine::AnimationClip* clip = clipOf(*anim);
        const float t = anim->stateTime();
        float lane = o.position().y;
        if (clip) {
            float bite = eventTime(*clip, "OnEnemyAttack");
            if (bite < 0) bite = eventTime(*clip, "UltraOnEnemyAttack");
            const float dive = eventTime(*clip, "HorizontalX");
            if (dive > t && bite > dive) lane += boss->YincrmetX; // it bites where it dives to
            if (bite > t) {
                const Span span{std::max(bite - kLungeLead - t, 0.0f), bite - t};
                s.eachLaneOf(lane, [&](Lane& l) { addDanger(l, span, false); });
            }
            lookAtComingShots(s, *clip, t, o.position().y, dive, boss->YincrmetX);
        }
        if (anim->currentState() == "Entrance" || s.ammo <= 0) continue;
        // A shot from our lane meets its hit box while it stays in its lane.
        s.eachLaneOf(o.position().y, [&](Lane& l) { l.bossWorth = kBossLaneWorth; });
        s.bossInLane = std::fabs(o.position().y - s.at.y) < s.step * 0.4f;
    }
}

// The boss's shots and their pieces, watched frame by frame as a player's eye
// follows them: where each was the frame before tells where it is heading.
void watchBossShots(engine::World& world, std::vector<ShotSeen>& seen, float now) {
    std::vector<ShotSeen> still;
    for (game::BossProjectile* shot : world.findObjectsOfType<game::BossProjectile>()) {
        engine::GameObject& o = shot->gameObject();
        auto it = std::find_if(seen.begin(), seen.end(), [&](const ShotSeen& h) { return h.shot.get() == &o; });
        ShotSeen now_{engine::Handle<engine::GameObject>(&o), o.position(), now, {-kFirstShotSpeed, 0}};
        if (it != seen.end()) { // a frame with no physics step moves nothing: keep what was seen before
            const bool moved = now_.at.x != it->at.x || now_.at.y != it->at.y;
            now_.velocity = it->velocity;
            if (moved && now > it->time)
                now_.velocity = {(now_.at.x - it->at.x) / (now - it->time), (now_.at.y - it->at.y) / (now - it->time)};
            if (!moved) now_.at = it->at, now_.time = it->time;
        }
        still.push_back(now_);
    }
    seen = std::move(still);
}

// Each shot flies on as it is flying; one that bursts throws pieces into other lanes
// shortly before it would reach us: the bomb and the orb into the lanes beside its
// own, the current, whose pieces fly out steeply, into the lanes two away.
void lookAtBossShots(Sight& s, const std::vector<ShotSeen>& seen) {
    for (const ShotSeen& shot : seen) {
        const engine::GameObject* o = shot.shot.get();
        const engine::Vec2 p = shot.at, v = shot.velocity;
        if (!o || v.x >= 0 || p.x > s.seeTo) continue;
        const float half = halfLength(*o);
        // While its x is over the submarine's hull.
        const float from = std::max((p.x - half - (s.at.x + kNose)) / -v.x, 0.0f);
        const float to = (p.x + half - (s.at.x - kTail)) / -v.x;
        if (to < 0) continue;
        const auto* kind = o->getComponent<game::BossProjectile>();
        const bool bursts = kind && kind->kind().splitCue != nullptr;
        const int burstLanes = kind && &kind->kind() == &game::kCurrentShot ? 2 : 1; // how far out its pieces land
        for (int l = s.lo; l <= s.hi; ++l) {
            const float y = static_cast<float>(l) * s.step;
            float a = from, b = to;
            if (std::fabs(v.y) > 1e-3f) { // the stretch of time its height is within the lane's band
                const float t1 = (y - kShotBand - p.y) / v.y, t2 = (y + kShotBand - p.y) / v.y;
                a = std::max(a, std::min(t1, t2));
                b = std::min(b, std::max(t1, t2));
            } else if (std::fabs(p.y - y) > kShotBand) {
                if (!bursts || std::fabs(std::fabs(p.y - y) - s.step * static_cast<float>(burstLanes)) > kShotBand) continue;
                a = std::max(a - kBurstLead, 0.0f);
            }
            if (a < b) addDanger(s.lane(l), {a, b}, false);
        }
    }
}

template <class Pickup>
void addPickupWorth(engine::World& world, Sight& s, float worth) {
    if (worth <= 0) return;
    for (Pickup* p : world.findObjectsOfType<Pickup>()) {
        const engine::GameObject& o = p->gameObject();
        const float dx = o.position().x - s.at.x;
        if (!s.inView(o, 0) || dx < 0) continue;
        const float t = dx / speedOf(o);
        s.eachLaneOf(o.position().y, [&](Lane& l) { l.pickups.emplace_back(t, worth); });
    }
}

// What each lane's coming pickups are worth to this submarine now.
void lookAtPickups(engine::World& world, const game::Player& player, Sight& s) {
    addPickupWorth<game::Money_Skript>(world, s, kCoinWorth);
    addPickupWorth<game::BulletScript>(world, s, s.ammo < s.fullAmmo ? kAmmoWorth : 0.0f);
    addPickupWorth<game::Health_skript>(world, s, player.health < player.numOfHearts ? kRepairWorth : 0.0f);
}

// The next seconds, slot by slot: which lanes hurt when, what each is worth.
struct Plan {
    int lanes = 0;
    std::vector<char> hurts;   // [lane][slot]
    std::vector<float> worth;  // [lane][slot]
    std::vector<float> value;  // [lane][slot], best worth from there on
    std::vector<signed char> move; // [lane][slot], the step the best plan takes there
    std::size_t at(int l, int k) const { return static_cast<std::size_t>(l * (kSlots + 1) + k); }
};

bool overlaps(const std::vector<Span>& spans, float from, float to) {
    return std::any_of(spans.begin(), spans.end(), [&](const Span& d) { return d.from - kEarly < to && d.to + kLate > from; });
}

// Being in lane l during slot k when it hurts: a hit, the sooner the worse.
float hitCost(const Plan& p, int l, int k) {
    return p.hurts[p.at(l, k)] ? kHit * (2.0f - static_cast<float>(k) / static_cast<float>(kSlots)) : 0.0f;
}

// The best way through the coming slots: never into a hazard if any way avoids
// it (and out of one as soon as may be when none does), then the most worth
// picked up for the fewest steps. Solved from the last slot back, so each lane
// and slot knows its best future.
Plan planAhead(Sight& s, std::mt19937& rng) {
    Plan p;
    p.lanes = s.hi - s.lo + 1;
    const std::size_t cells = static_cast<std::size_t>(p.lanes * (kSlots + 1));
    p.hurts.assign(cells, 0);
    p.worth.assign(cells, 0);
    p.value.assign(cells, 0);
    p.move.assign(cells, 0);
    for (int l = 0; l < p.lanes; ++l) {
        const Lane& lane = s.lanes[static_cast<std::size_t>(l)];
        for (int k = 0; k < kSlots; ++k)
            p.hurts[p.at(l, k)] = overlaps(lane.danger, static_cast<float>(k) * kSlot, static_cast<float>(k + 1) * kSlot);
        for (int k = 0; k < kBossLaneSlots; ++k) p.worth[p.at(l, k)] += lane.bossWorth;
        for (const auto& [t, w] : lane.pickups)
            if (t < static_cast<float>(kSlots) * kSlot) p.worth[p.at(l, static_cast<int>(t / kSlot))] += w;
        const bool edge = l + s.lo == s.lo || l + s.lo == s.hi;
        p.value[p.at(l, kSlots)] = std::uniform_real_distribution<float>(0, kTieBreak)(rng);
        for (int k = 0; k < kSlots; ++k) p.worth[p.at(l, k)] -= edge ? kEdgeCost : 0;
    }
    for (int k = kSlots - 1; k >= 0; --k)
        for (int l = 0; l < p.lanes; ++l) {
            float best = p.value[p.at(l, k + 1)];
            signed char move = 0;
            for (int d : {-1, 1}) {
                const int m = l + d;
                if (m < 0 || m >= p.lanes) continue;
                const float v = p.value[p.at(m, k + 1)] - kStepCost - kLateStep * static_cast<float>(k) - hitCost(p, m, k);
                if (v > best) best = v, move = static_cast<signed char>(d);
            }
            p.value[p.at(l, k)] = best + p.worth[p.at(l, k)] - hitCost(p, l, k);
            p.move[p.at(l, k)] = move;
        }
    return p;
}

// What the best plan does from our lane in its first `slots` slots: -1, 0 or 1 lanes each.
std::vector<int> stepsOf(const Plan& p, const Sight& s, int slots) {
    std::vector<int> steps;
    int l = s.here - s.lo;
    for (int k = 0; k < slots; ++k) {
        const int d = p.move[p.at(l, k)];
        steps.push_back(d);
        l += d;
    }
    return steps;
}

// No plan keeps clear of every hazard.
bool cornered(const Plan& p, const Sight& s) { return p.value[p.at(s.here - s.lo, 0)] < -kHit / 2; }

// Shoot what is about to hit us when there is ammunition to spare, or no way out;
// and an enemy coming down our lane that the magazine can finish.
bool wantsToShoot(Sight& s, bool noWayOut) {
    const Lane& here = s.lane(s.here);
    if (s.ammo <= 0) return false;
    if (here.prey < kHuntWithin && here.shotsOut < here.preyHealth) return true; // not already on its way
    if (!here.shootable) return false;
    return here.threat < kShootWithin && (s.ammo >= kSpareAmmo || noWayOut);
}

// The skill is ready as the screen shows it: the bubble is down, the ring is full and no
// countdown is running on it.
bool skillReady(engine::World& world, const game::Player& player) {
    if (player.gameObject().tag != game::tag::Player) return false; // the bubble is up
    for (game::GameUi* meter : world.findObjectsOfType<game::GameUi>()) {
        const engine::Image* ring = meter->CircleImg.get();
        const engine::GameObject* counting = meter->textobject.get();
        if (ring && ring->fillAmount() >= 1.0f && !(counting && counting->live())) return true;
    }
    return false;
}

} // namespace

AutoplayBot::AutoplayBot(engine::World& world, uint32_t seed) : world_(world), rng_(seed) {}

void AutoplayBot::press(const std::string& key) {
    world_.ui().input().keyDown(key);
    held_ = key;
    ++stats_.presses;
}

bool AutoplayBot::pressButtonFor(const char* method) {
    for (engine::Button* b : world_.findObjectsOfType<engine::Button>()) {
        if (b->keys.empty()) continue;
        for (const auto& binding : b->onClick)
            if (binding.method == method && world_.ui().reachable(*b)) { // only what a player can see and press
                press(b->keys.front());
                return true;
            }
    }
    return false;
}

game::Player* AutoplayBot::player() {
    // None again after a scene load; one switched off when the run scene turns on the selected submarine's set.
    if (!player_ || !player_->gameObject().live()) player_.reset(world_.findObjectOfType<game::Player>());
    return player_.get();
}

void AutoplayBot::beforeFrame() {
    if (!held_.empty()) { // a key goes down for one frame, then up: one press every other frame at most
        world_.ui().input().keyUp(held_);
        held_.clear();
        return;
    }
    if (handlePanels()) return;
    watchBossShots(world_, bossShots_, static_cast<float>(world_.clock().time()));
    if (--thinkIn_ > 0) {
        if (!takePlannedStep()) keepFiring();
        return;
    }
    thinkIn_ = std::uniform_int_distribution<int>(kReactionFrames[0], kReactionFrames[1])(rng_);
    playRun();
}

bool AutoplayBot::handlePanels() {
    if (panelWait_ > 0) { // give a menu press time to act, as a person waits for the screen to change
        --panelWait_;
        // A press at game over sets time going again before the scene changes: wait for the change.
        if (!player() || world_.clock().timeScale == 0 || sawGameOver_) return true;
    }
    const int before = stats_.presses;
    const bool handled = handlePanelsNow();
    if (stats_.presses != before) panelWait_ = kPanelPressWaitFrames;
    return handled;
}

bool AutoplayBot::handlePanelsNow() {
    if (garage) {
        if (std::optional<ShopView> shop = lookAtShop(world_)) return inShop(*shop);
        endShopVisit();
        if (world_.findObjectOfType<game::Mein_Menu>()) return atMenu();
    }
    if (!player()) return pressButtonFor("SceneGame"); // the menu: start a run
    engine::GameObject* death = player()->Death.get();
    if (death && death->live()) {
        if (!sawGameOver_) {
            sawGameOver_ = true;
            ++stats_.gameOvers;
            panelWait_ = kReadGameOverFrames; // read the panel first
            return true;
        }
        if (pressButtonFor("ShowAdsVideoButtonClick")) {
            ++stats_.continues;
        } else if (!restartAfterGameOver) {
            runOver_ = true;
        } else if (garage && pressButtonFor("MenuScene")) { // the coins bank on the way
            ++stats_.menuReturns;
            wantShop_ = true;
        } else if (pressButtonFor("Scene")) {
            ++stats_.restarts;
        }
        return true;
    }
    sawGameOver_ = false;
    if (!resume_) resume_.reset(world_.findObjectOfType<game::Resume>());
    if (const game::Resume* resume = resume_.get(); resume && resume->GameIsPaused) {
        pressButtonFor("MengerPause"); // the continue leaves the game paused
        return true;
    }
    return false;
}

// The menu: after a run that banked its coins, the shop; otherwise the next run.
bool AutoplayBot::atMenu() {
    if (wantShop_ && pressButtonFor("Shop")) {
        wantShop_ = false;
        ++stats_.shopVisits;
    } else if (pressButtonFor("SceneGame")) {
        wantShop_ = false;
        ++stats_.runs;
    }
    return true;
}

bool AutoplayBot::inShop(const ShopView& view) {
    if (!visit_) visit_.emplace();
    const ShopMove move = visit_->next(view);
    const char* method = nullptr;
    switch (move) {
    case ShopMove::Wait: return true;
    case ShopMove::Right: method = "Switch_array_Right"; break;
    case ShopMove::Left: method = "Switch_array_Left"; break;
    case ShopMove::Buy: method = "BaySubmarine"; break;
    case ShopMove::Select: method = "ChangeColor"; break;
    case ShopMove::Back: method = "MenuScene"; break;
    }
    // A control the shop does not offer now (no key, covered, missing): give up the visit.
    if (!pressButtonFor(method) && move != ShopMove::Back && visit_->leave() == ShopMove::Back)
        pressButtonFor("MenuScene");
    return true;
}

void AutoplayBot::endShopVisit() {
    if (!visit_) return;
    if (visit_->outcome().entry >= 0) stats_.purchases.push_back(visit_->outcome());
    visit_.reset();
}

void AutoplayBot::playRun() {
    planned_.clear();
    firing_ = false;
    game::Player* player = this->player();
    if (!player || player->Yincerement <= 0 || world_.clock().timeScale == 0) return;
    std::optional<Sight> sight = lookAtSubmarine(world_, *player);
    if (!sight) return;
    lookAtOwnShots(world_, *sight);
    lookAtHazards(world_, *sight, hoppers_);
    lookAtBoss(world_, *sight);
    lookAtBossShots(*sight, bossShots_);
    lookAtPickups(world_, *player, *sight);
    const Plan plan = planAhead(*sight, rng_);
    const bool noWayOut = cornered(plan, *sight);

    // A hit is coming that no step avoids: the bubble, if it is ready.
    if (noWayOut && sight->lane(sight->here).threat < kBubbleWithin && skillReady(world_, *player) &&
        pressButtonFor("ActiveProtected")) {
        ++stats_.bubbles;
        return;
    }
    firing_ = sight->bossInLane && sight->ammo > 0;
    fireIn_ = kFireFrames;
    if ((firing_ || wantsToShoot(*sight, noWayOut)) && pressButtonFor("Shoot")) return;
    if (sight->moving) return; // steps are measured from where the submarine is: let it settle first

    planned_ = stepsOf(plan, *sight, kPlannedSlots);
    std::reverse(planned_.begin(), planned_.end()); // taken from the back
    nextStepIn_ = 0;
    takePlannedStep();
}

// Fire at the boss between looks while the last look saw it in our lane, as a player
// keeps tapping the fire button, and while the plan keeps us in this lane.
void AutoplayBot::keepFiring() {
    if (!firing_ || --fireIn_ > 0) return;
    fireIn_ = kFireFrames;
    if (!planned_.empty() && planned_.back() != 0) return;
    pressButtonFor("Shoot");
}

// The plan of the last look carried out slot by slot, as a player who has seen the way
// through taps twice for two lanes, or waits a moment and then steps.
bool AutoplayBot::takePlannedStep() {
    if (planned_.empty() || --nextStepIn_ > 0) return false;
    game::Player* player = this->player();
    if (!player || std::fabs(player->gameObject().position().y - player->target().y) > kSettledWithin) return false;
    const int step = planned_.back();
    planned_.pop_back();
    nextStepIn_ = kSlotFrames;
    return step != 0 && pressButtonFor(step > 0 ? "ButtonUp" : "ButtonDown");
}

} // namespace hadal
