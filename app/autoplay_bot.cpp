#include "app/autoplay_bot.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/arsenal/bullet.hpp"
#include "game/arsenal/game_ui.hpp"
#include "game/arsenal/gun.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/biting_fish.hpp"
#include "game/enemies/enemy_health.hpp"
#include "game/enemies/lane_hop.hpp"
#include "game/enemies/pirates.hpp"
#include "game/enemies/puffers.hpp"
#include "game/enemies/sharks.hpp"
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
constexpr float kStepSeconds = 0.2f;  // about how long one lane step takes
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
constexpr float kPickupHorizon = 3.0f;   // pickups further off than this many seconds are not planned for yet

// What a player learns of the creatures.
constexpr float kBiteReach = 1.5f;       // a biter lunges this far ahead of its body
constexpr float kShotLine = 9.5f;        // a shooter fires down its lane once this close
constexpr float kChargeBoost = 5.0f;     // a charger swims this much faster once the submarine is near

// What a pickup coming down a lane is worth, coins being 1: ammunition and repairs only when short of them.
constexpr float kCoinWorth = 1.0f;
constexpr float kAmmoWorth = 2.5f;
constexpr float kRepairWorth = 4.0f;

// Deciding.
constexpr float kSafetyMargin = 0.35f;   // seconds to spare before a hazard, on top of the steps to get there
constexpr float kShootWithin = 1.3f;     // shoot a hazard in our lane arriving sooner than this
constexpr float kHuntWithin = 2.5f;      // an enemy we can finish, this close, is worth the cartridges
constexpr float kBubbleWithin = 0.45f;   // raise the bubble when a hit this close cannot be dodged
constexpr int kSpareAmmo = 3;            // below this many cartridges, shoot only when cornered
constexpr float kDangerWithin = 1.0f;    // a lane whose hazard arrives sooner than this counts against it...
constexpr float kDangerWeight = 4.0f;    // ...by this much per second short
constexpr float kStepCost = 0.35f;       // each step away costs this much worth: stay put unless it pays
constexpr float kTieBreak = 0.05f;       // random worth of at most this, so equal lanes are picked by chance

struct Lane {
    float threat = kNever; // seconds until the first hazard reaches the submarine
    float value = 0;       // what the pickups coming down it are worth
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
    std::vector<Lane> lanes; // lo to hi

    Lane& lane(int l) { return lanes[static_cast<std::size_t>(l - lo)]; }
    // Safe to be in lane l after `steps` lane steps from here.
    bool safe(int l, int steps) { return lane(l).threat > kSafetyMargin + kStepSeconds * static_cast<float>(steps); }
    // Calls f on each lane that height y is in.
    template <class F>
    void eachLaneOf(float y, F&& f) {
        for (int l = lo; l <= hi; ++l)
            if (std::fabs(y - static_cast<float>(l) * step) < kLaneReach) f(lane(l));
    }
    // Seconds until o, or the danger it sends `ahead` of itself, reaches the submarine's nose;
    // never when it is behind or not in view yet. A long body stays in the way for longer.
    float arrival(engine::GameObject& o, float ahead = 0, float faster = 0) const {
        const float dx = o.position().x - at.x;
        float behind = kBehind;
        if (const auto* look = o.getComponentInChildren<engine::SpriteRenderer>())
            behind = std::max(behind, look->size.x * 0.5f + 0.3f);
        if (dx < -behind || o.position().x > seeTo) return kNever;
        const auto* mover = o.getComponent<game::Speed>();
        const float v = std::max(mover ? mover->speed : kUnknownSpeed, kSlowest) + faster;
        return std::max(dx - ahead, 0.0f) / v;
    }
};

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

bool shooter(const engine::GameObject& o) {
    return o.getComponent<game::EnemyFugu>() || o.getComponent<game::PirateShoot>() ||
           o.getComponent<game::Shoot_Whale_Shark>();
}

// Each lane's nearest hazard, as a player who has met the creatures reads it: a
// biter's lunge reaches ahead of it, a shooter's lane is unsafe well before it
// arrives, a hopper will also take the other lane of its pair, and its charge
// brings it in faster; shots in flight are hazards of their own.
void lookAtHazards(engine::World& world, Sight& s, std::vector<HopperSeen>& hoppers) {
    std::vector<HopperSeen> still;
    for (engine::GameObject* o : world.findAllByTag(game::tag::Gear)) {
        float ahead = 0, faster = 0;
        if (o->getComponent<game::BitingFish>()) ahead = kBiteReach;
        if (shooter(*o)) ahead = kShotLine;
        const bool hops = o->getComponent<game::LaneHop>() != nullptr;
        float other = o->position().y;
        if (hops) {
            faster = kChargeBoost;
            // It dips one lane from where it came in and comes back: remember where that was.
            auto seen = std::find_if(hoppers.begin(), hoppers.end(), [&](const HopperSeen& h) { return h.hopper.get() == o; });
            const float first = seen != hoppers.end() ? seen->firstY : o->position().y;
            still.push_back({engine::Handle<engine::GameObject>(o), first});
            other = std::fabs(o->position().y - first) < s.step * 0.5f ? first - s.step : first;
        }
        const float t = s.arrival(*o, ahead, faster);
        if (t >= kNever) continue;
        s.eachLaneOf(o->position().y, [&](Lane& l) { l.threat = std::min(l.threat, t); });
        if (hops) s.eachLaneOf(other, [&](Lane& l) { l.threat = std::min(l.threat, t); });
        if (const auto* enemy = o->getComponent<game::Enemy>(); enemy && enemy->health <= s.ammo) {
            const float meet = s.arrival(*o);
            s.eachLaneOf(o->position().y, [&](Lane& l) {
                if (meet < l.prey) l.prey = meet, l.preyHealth = enemy->health;
            });
        }
    }
    hoppers = std::move(still);
    for (game::Bullet* b : world.findObjectsOfType<game::Bullet>())
        if (b->gameObject().position().x > s.at.x) s.eachLaneOf(b->gameObject().position().y, [](Lane& l) { ++l.shotsOut; });
    for (game::FuguBullet* shot : world.findObjectsOfType<game::FuguBullet>()) {
        const float t = s.arrival(shot->gameObject());
        if (t < kNever) s.eachLaneOf(shot->gameObject().position().y, [&](Lane& l) { l.threat = std::min(l.threat, t); });
    }
}

template <class Pickup>
void addPickupWorth(engine::World& world, Sight& s, float worth) {
    if (worth <= 0) return;
    for (Pickup* p : world.findObjectsOfType<Pickup>()) {
        const float t = s.arrival(p->gameObject());
        if (t < kPickupHorizon) s.eachLaneOf(p->gameObject().position().y, [&](Lane& l) { l.value += worth; });
    }
}

// What each lane's coming pickups are worth to this submarine now.
void lookAtPickups(engine::World& world, const game::Player& player, Sight& s) {
    addPickupWorth<game::Money_Skript>(world, s, kCoinWorth);
    addPickupWorth<game::BulletScript>(world, s, s.ammo < s.fullAmmo ? kAmmoWorth : 0.0f);
    addPickupWorth<game::Health_skript>(world, s, player.health < player.numOfHearts ? kRepairWorth : 0.0f);
}

bool cornered(Sight& s) {
    const int here = s.here;
    return !s.safe(here, 0) && (here == s.lo || !s.safe(here - 1, 1)) && (here == s.hi || !s.safe(here + 1, 1));
}

// Shoot what is about to hit us when there is ammunition to spare, or no way out;
// and an enemy coming down our lane that the magazine can finish.
bool wantsToShoot(Sight& s) {
    const Lane& here = s.lane(s.here);
    if (s.ammo <= 0) return false;
    if (here.prey < kHuntWithin && here.shotsOut < here.preyHealth) return true; // not already on its way
    return here.threat < kShootWithin && (s.ammo >= kSpareAmmo || cornered(s));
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

// The best lane: safe the whole way, worth the most, close by.
int bestLane(Sight& s, std::mt19937& rng) {
    const int here = s.here;
    int best = here;
    float bestScore = -kNever;
    for (int l = s.lo; l <= s.hi; ++l) {
        const int dir = l > here ? 1 : -1;
        bool reachable = true;
        for (int k = here; k != l; k += dir)
            if (!s.safe(k + dir, std::abs(k + dir - here))) reachable = false;
        if (!reachable) continue;
        const float threat = s.lane(l).threat;
        const float danger = threat < kDangerWithin ? (kDangerWithin - threat) * kDangerWeight : 0;
        const float score = s.lane(l).value - danger - kStepCost * static_cast<float>(std::abs(l - here)) +
                            std::uniform_real_distribution<float>(0, kTieBreak)(rng);
        if (score > bestScore) {
            bestScore = score;
            best = l;
        }
    }
    return best;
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
    if (!player_) player_.reset(world_.findObjectOfType<game::Player>()); // none again after a scene load
    return player_.get();
}

void AutoplayBot::beforeFrame() {
    if (!held_.empty()) { // a key goes down for one frame, then up: one press every other frame at most
        world_.ui().input().keyUp(held_);
        held_.clear();
        return;
    }
    if (handlePanels()) return;
    if (--thinkIn_ > 0) return;
    thinkIn_ = std::uniform_int_distribution<int>(kReactionFrames[0], kReactionFrames[1])(rng_);
    playRun();
}

bool AutoplayBot::handlePanels() {
    if (panelWait_ > 0) { // give a menu press time to act, as a person waits for the screen to change
        --panelWait_;
        if (!player() || world_.clock().timeScale == 0) return true;
    }
    const int before = stats_.presses;
    const bool handled = handlePanelsNow();
    if (stats_.presses != before) panelWait_ = kPanelPressWaitFrames;
    return handled;
}

bool AutoplayBot::handlePanelsNow() {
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

void AutoplayBot::playRun() {
    game::Player* player = this->player();
    if (!player || player->Yincerement <= 0 || world_.clock().timeScale == 0) return;
    std::optional<Sight> sight = lookAtSubmarine(world_, *player);
    if (!sight) return;
    lookAtHazards(world_, *sight, hoppers_);
    lookAtPickups(world_, *player, *sight);

    // A hit is coming that no step avoids: the bubble, if it is ready.
    if (sight->lane(sight->here).threat < kBubbleWithin && cornered(*sight) && skillReady(world_, *player) &&
        pressButtonFor("ActiveProtected")) {
        ++stats_.bubbles;
        return;
    }
    if (wantsToShoot(*sight) && pressButtonFor("Shoot")) return;
    if (sight->moving) return; // steps are measured from where the submarine is: let it settle first

    const int best = bestLane(*sight, rng_);
    if (best > sight->here) pressButtonFor("ButtonUp");
    if (best < sight->here) pressButtonFor("ButtonDown");
}

} // namespace hadal
