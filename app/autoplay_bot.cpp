#include "app/autoplay_bot.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/arsenal/gun.hpp"
#include "game/core/tags.hpp"
#include "game/run/pause.hpp"
#include "game/run/pickup_movers.hpp"
#include "game/run/player.hpp"
#include "game/run/speed.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace hadal {

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();
constexpr float kLaneReach = 0.75f;   // an object this close to a lane's centre is in it (either side of a gap)
constexpr float kBehind = 0.7f;       // objects this far behind the submarine's nose still matter
constexpr float kStepSeconds = 0.2f;  // about how long one lane step takes
// Frames between two looks at the lanes: a decent player's reaction time, 0.2 to 0.3 s.
constexpr int kReactionFrames[2] = {12, 18};

struct Lane {
    float threat = kNever; // seconds until the first hazard reaches the submarine
    float value = 0;       // what the pickups coming down it are worth
};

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
    if (stats_.presses != before) panelWait_ = 40;
    return handled;
}

bool AutoplayBot::handlePanelsNow() {
    if (!player()) return pressButtonFor("SceneGame"); // the menu: start a run
    engine::GameObject* death = player()->Death.get();
    if (death && death->live()) {
        if (!sawGameOver_) {
            sawGameOver_ = true;
            ++stats_.gameOvers;
            panelWait_ = 30; // read the panel first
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
    const float step = player->Yincerement;
    const engine::Vec2 at = player->gameObject().position();
    const bool moving = std::fabs(at.y - player->target().y) > 0.05f;
    const int lo = -static_cast<int>(std::ceil(-player->minHeight / step));
    const int hi = static_cast<int>(std::ceil(player->maxHeight / step));
    if (hi < lo) return;
    const int here = std::clamp(static_cast<int>(std::lround((moving ? player->target().y : at.y) / step)), lo, hi);

    // What can be seen: from behind the submarine's nose to the right edge of the view.
    float seeTo = at.x + 20;
    if (const engine::Camera* c = engine::mainCamera(world_)) // the picture is always 16:9
        seeTo = c->gameObject().position().x + c->halfHeight * 16.0f / 9.0f + 0.5f;

    game::Gun* gun = player->gameObject().getComponent<game::Gun>();
    const int ammo = gun ? gun->currentAmmo : 0;
    const int fullAmmo = gun ? gun->fullAmmo : 0;

    std::vector<Lane> lanes(static_cast<std::size_t>(hi - lo + 1));
    auto eachLaneOf = [&](float y, auto&& f) {
        for (int l = lo; l <= hi; ++l)
            if (std::fabs(y - static_cast<float>(l) * step) < kLaneReach) f(lanes[static_cast<std::size_t>(l - lo)]);
    };
    auto arrival = [&](engine::GameObject& o) {
        const float dx = o.position().x - at.x;
        if (dx < -kBehind || o.position().x > seeTo) return kNever;
        const auto* mover = o.getComponent<game::Speed>();
        const float v = std::max(mover ? mover->speed : 7.0f, 1.0f);
        return std::max(dx, 0.0f) / v;
    };
    for (engine::GameObject* o : world_.findAllByTag(game::tag::Gear)) {
        const float t = arrival(*o);
        if (t < kNever) eachLaneOf(o->position().y, [&](Lane& l) { l.threat = std::min(l.threat, t); });
    }
    auto valuePickups = [&](auto* pickupType, float worth) {
        using T = std::remove_pointer_t<decltype(pickupType)>;
        if (worth <= 0) return;
        for (T* p : world_.findObjectsOfType<T>()) {
            const float t = arrival(p->gameObject());
            if (t < 3.0f) eachLaneOf(p->gameObject().position().y, [&](Lane& l) { l.value += worth; });
        }
    };
    valuePickups(static_cast<game::Money_Skript*>(nullptr), 1.0f);
    valuePickups(static_cast<game::BulletScript*>(nullptr), ammo < fullAmmo ? 2.5f : 0.0f);
    valuePickups(static_cast<game::Health_skript*>(nullptr), player->health < player->numOfHearts ? 4.0f : 0.0f);

    auto lane = [&](int l) -> Lane& { return lanes[static_cast<std::size_t>(l - lo)]; };
    // Safe to be in lane l after `steps` lane steps from here.
    auto safe = [&](int l, int steps) { return lane(l).threat > 0.35f + kStepSeconds * static_cast<float>(steps); };

    // Shoot what is about to hit us when there is ammunition to spare, or no way out.
    const Lane& mine = lane(here);
    const bool cornered = !safe(here, 0) && (here == lo || !safe(here - 1, 1)) && (here == hi || !safe(here + 1, 1));
    if (mine.threat < 1.3f && ammo > 0 && (ammo >= 3 || cornered)) {
        if (pressButtonFor("Shoot")) return;
    }
    if (moving) return; // steps are measured from where the submarine is: let it settle first

    // The best lane: safe the whole way, worth the most, close by.
    int best = here;
    float bestScore = -kNever;
    for (int l = lo; l <= hi; ++l) {
        const int dir = l > here ? 1 : -1;
        bool reachable = true;
        for (int k = here; k != l; k += dir)
            if (!safe(k + dir, std::abs(k + dir - here))) reachable = false;
        if (!reachable) continue;
        const float danger = lane(l).threat < 1.0f ? (1.0f - lane(l).threat) * 4 : 0;
        const float score = lane(l).value - danger - 0.35f * static_cast<float>(std::abs(l - here)) +
                            std::uniform_real_distribution<float>(0, 0.05f)(rng_); // break ties
        if (score > bestScore) {
            bestScore = score;
            best = l;
        }
    }
    if (best > here) pressButtonFor("ButtonUp");
    if (best < here) pressButtonFor("ButtonDown");
}

} // namespace hadal
