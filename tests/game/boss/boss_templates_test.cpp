// The megalodon as the run ships it: the boss object of the game scene, its
// controller and its shots. A controller state that no trigger reaches, a
// move that does not come back, a bite whose reach misses the submarine's
// lane, a death that restarts under fire or a shot that never leaves all look
// like a working boss in the asset check; they are caught here.
#include "../enemies/shipped_assets.hpp"
#include "../support/run_world.hpp"

#include "engine/animation/animation_library.hpp"
#include "engine/animation/animation_system.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/core/template_library.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "game/arsenal/bullet.hpp"
#include "game/arsenal/spawn_markers.hpp"
#include "game/boss/boss_bite.hpp"
#include "game/boss/boss_brain.hpp"
#include "game/boss/boss_health.hpp"
#include "game/boss/boss_projectiles.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/spawner.hpp"

#include "../../support/case_name.hpp"
#include "../../support/set_switch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using enemies_test::shippedAssets;
using testing_support::RunWorld;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kLane = 1.5f;
constexpr float kScreenLeft = -3.2f, kScreenTop = 5.4f; // the camera at x 6.4, half height 5.4
const Vec2 kHome{12.6f, 0};

GameObject* rootNamed(World& world, const std::string& name) {
    for (const auto& r : world.scene().roots)
        if (r->name == name && !r->removed()) return r.get();
    return nullptr;
}

// The leftmost world x of a collider, as placed now.
float leftEdge(const Collider& c) {
    const WorldPose pose = c.gameObject().worldPose();
    float left = std::numeric_limits<float>::max();
    auto take = [&](Vec2 local) { left = std::min(left, pose.apply(local).x); };
    switch (c.shape) {
    case ColliderShape::Box:
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) take({c.offset.x + sx * c.size.x, c.offset.y + sy * c.size.y});
        break;
    case ColliderShape::Circle:
        left = pose.apply(c.offset).x - c.radius * std::abs(pose.scaleX);
        break;
    case ColliderShape::Polygon:
        for (Vec2 p : c.points) take({c.offset.x + p.x, c.offset.y + p.y});
        break;
    }
    return left;
}

void collectColliders(GameObject& o, std::vector<Collider*>& out) {
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<Collider*>(c.get())) out.push_back(col);
    for (const auto& ch : o.children()) collectColliders(*ch, out);
}

// The game scene as shipped, with the level director held back (no waves, no
// repair kits) so that only the boss acts on the submarine.
class ShippedBoss : public ::testing::Test {
protected:
    ShippedBoss() : run(shippedAssets()) {
        run.world.loadSceneFile(std::filesystem::path(HADAL_ASSETS_DIR) / "scenes/Game.json", "Game");
        boss = rootNamed(run.world, "Boss");
        // Every submarine's set is on until the scene's first frame: none of
        // them may switch the director on.
        for (Player* p : run.world.findObjectsOfType<Player>()) p->spawner.reset(nullptr);
        // The boss finds the submarine when it wakes, so the selected one must be on by then.
        player = testing_support::stepPastTheSetSwitch(run.world);
        score = run.world.findObjectOfType<ScoreMeneger>();
    }
    // Switches the boss on at this score, as the level director does at 1985.
    void wake(int32_t atScore) {
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(score, nullptr);
        score->score = atScore;
        boss->setActive(true);
        run.frames(1, kFrame);
        anim = boss->getComponent<Animator>();
        health = boss->getComponent<Boss_Enemy>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(health, nullptr);
    }
    void seconds(float s) { run.frames(static_cast<int>(std::lround(s / kFrame)), kFrame); }
    // Runs until the controller is in `state`, at most `limit` seconds.
    bool waitFor(const char* state, float limit) {
        for (int f = 0; f < static_cast<int>(limit / kFrame) && rootNamed(run.world, "Boss"); ++f) {
            if (anim->currentState() == state) return true;
            run.frames(1, kFrame);
        }
        return anim->currentState() == state;
    }

    RunWorld run;
    GameObject* boss = nullptr;
    Player* player = nullptr;
    ScoreMeneger* score = nullptr;
    Animator* anim = nullptr;
    Boss_Enemy* health = nullptr;
};

} // namespace

TEST_F(ShippedBoss, WaitsSwitchedOffInTheDirectorsSlotWithEveryReferenceInPlace) {
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->activeSelf()) << "the level director switches it on at 1985";
    EXPECT_EQ(boss->tag, "Boss");
    GameObject* spawnerObject = rootNamed(run.world, "Spawner");
    ASSERT_NE(spawnerObject, nullptr);
    const Spawner* slot = spawnerObject->getComponent<Spawner>();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Boss.get(), boss);

    // The hit box is the root's, with everything the animations call on it.
    const auto* body = boss->getComponent<Collider>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->layer, "Hazards");
    EXPECT_NE(boss->getComponent<Rigidbody>(), nullptr);
    const auto* brain = boss->getComponent<Megolodn_Mein_Skript>();
    const auto* bite = boss->getComponent<Megolodon_Attack>();
    const auto* hp = boss->getComponent<Boss_Enemy>();
    ASSERT_TRUE(brain && bite && hp);

    EXPECT_EQ(brain->FirePoint.get(), boss->findPath("FirePoint"));
    EXPECT_EQ(brain->PointSpawn.get(), boss->findPath("PointSpawn"));
    EXPECT_FLOAT_EQ(brain->YincremetY, kLane) << "one lane per step";
    for (const VariantList* list : {&brain->StarVariants, &brain->bulletCommon, &brain->bulletultimate,
                                    &brain->instatiationShark}) {
        EXPECT_FALSE(list->empty());
        for (const Template& t : *list) EXPECT_NE(t.get(), nullptr);
    }
    ASSERT_NE(bite->yes.get(), nullptr);
    EXPECT_NE(bite->yes->getComponent<Attack_Fawer>(), nullptr);
    EXPECT_EQ(bite->damage, 1);
    EXPECT_EQ(bite->doubledamage, 2);

    EXPECT_EQ(hp->DeadPoint.get(), boss->findPath("DeadPoint"));
    EXPECT_NE(hp->effectBoom.get(), nullptr);
    EXPECT_EQ(hp->Namer, "MegalodonDeath");
    EXPECT_EQ(enemies_test::runCues().count(hp->Namer), 1u) << "its death would be silent";
    EXPECT_GE(hp->MaxHitpoints, 2 * kBossWoundedBelow) << "the electric stage belongs to the second half of the fight";
    ASSERT_NE(hp->electrik.get(), nullptr);
    EXPECT_FALSE(hp->electrik->activeSelf());
    ASSERT_NE(hp->chil.get(), nullptr);
    EXPECT_NE(hp->chil->getComponent<Sliderman>(), nullptr);
    ASSERT_NE(hp->chil->getComponent<Animator>(), nullptr);
    EXPECT_EQ(hp->sliderrr.get(), hp->chil.get());
    const HealthBarBeheviar* bar = hp->Healthbar.get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->Slider.get(), nullptr);
    EXPECT_EQ(&bar->Slider->gameObject(), hp->sliderrr.get());
    ASSERT_NE(bar->Slider->fillRect.get(), nullptr);
    EXPECT_NE(bar->Slider->fillRect->gameObject().getComponent<Image>(), nullptr) << "the tint needs an image";

    // Sensing areas sense the submarine and its bullets only, and a bullet
    // that meets them is not a hit on the boss.
    for (const char* area : {"BiteReach", "DodgeArea"}) {
        GameObject* a = boss->findPath(area);
        ASSERT_NE(a, nullptr) << area;
        ASSERT_NE(a->getComponent<Collider>(), nullptr) << area;
        EXPECT_EQ(a->getComponent<Collider>()->layer, "Reach") << area;
        EXPECT_EQ(a->getComponent<Rigidbody>(), nullptr) << area;
        EXPECT_NE(a->tag, "Boss") << area;
    }
    EXPECT_NE(boss->findPath("DodgeArea")->getComponent<Move_Megolodon>(), nullptr);

    // What the wounded boss dodges is the submarine's bullet.
    EXPECT_EQ(run.world.templates().get("arsenal/bullet").tag, "Projectile");
}

TEST_F(ShippedBoss, ControllerAnswersEveryTriggerAndIdleDrawsBeforeItStarts) {
    ASSERT_NE(boss, nullptr);
    const auto ctrl = run.world.animation().library().controller(boss->getComponent<Animator>()->controller);
    const int entry = ctrl->entry;
    const int idle = ctrl->stateIndex("Idle");
    const int death = ctrl->stateIndex("Death");
    ASSERT_GE(idle, 0);
    ASSERT_GE(death, 0);
    EXPECT_TRUE(ctrl->anyState.empty()) << "an any-state trigger would restart the death under fire";

    auto leadsFrom = [&](int from, const std::string& trigger) {
        const int p = ctrl->parameterIndex(trigger);
        if (p < 0) return -1;
        for (const auto& t : ctrl->states[static_cast<std::size_t>(from)].transitions)
            if (t.trigger == p) return t.to;
        return -1;
    };
    EXPECT_GE(leadsFrom(entry, "Spawn"), 0) << "the waiting boss answers the entrance";
    std::set<std::string> attacks;
    for (const auto& a : kBossPlainTable) attacks.insert(a.trigger);
    for (const auto& a : kBossWoundedTable) attacks.insert(a.trigger);
    for (const char* dodge : {"MoveUpBoss", "MoveDownBoss"}) attacks.insert(dodge);
    for (const std::string& t : attacks) {
        const int to = leadsFrom(idle, t);
        EXPECT_GE(to, 0) << t << " starts nothing from Idle";
        if (to < 0) continue;
        bool backToIdle = false;
        for (const auto& tr : ctrl->states[static_cast<std::size_t>(to)].transitions) {
            backToIdle = backToIdle || (tr.atEnd && tr.trigger < 0 && tr.to == idle);
        }
        EXPECT_TRUE(backToIdle) << t << " does not come back to Idle at its end";
    }
    for (std::size_t s = 0; s < ctrl->states.size(); ++s) {
        if (static_cast<int>(s) == death) continue;
        EXPECT_EQ(leadsFrom(static_cast<int>(s), "Dead_Boss"), death) << ctrl->states[s].name << " cannot die";
        const auto& first = ctrl->states[s].transitions.front();
        EXPECT_EQ(first.to, death) << ctrl->states[s].name << ": death must win over every other way out";
    }
    EXPECT_TRUE(ctrl->states[static_cast<std::size_t>(death)].transitions.empty()) << "no way out of death";

    std::vector<std::string> idleCalls;
    for (const auto& e : ctrl->states[static_cast<std::size_t>(idle)].clip->events) idleCalls.push_back(e.method);
    EXPECT_EQ(idleCalls, (std::vector<std::string>{"Rand", "Skills"}));
    EXPECT_TRUE(ctrl->states[static_cast<std::size_t>(idle)].clip->loop) << "the fight goes on";

    std::vector<std::string> dieCalls;
    for (const auto& e : ctrl->states[static_cast<std::size_t>(death)].clip->events) dieCalls.push_back(e.method);
    EXPECT_EQ(dieCalls, (std::vector<std::string>{"Die"}));

    // Every sprite a clip switches to is drawn for this game.
    for (const auto& st : ctrl->states) {
        const AnimationTrack* t = st.clip->track(TrackProperty::Sprite);
        if (!t) continue;
        for (const auto& k : t->sprites) {
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(HADAL_ASSETS_DIR) / "sprites" / k.sprite))
                << st.name << ": " << k.sprite;
        }
    }
}

// Below 2000 the boss has been switched on but waits: nothing the submarine
// fires can reach it, its areas included, so it can neither be hurt nor dodge.
TEST_F(ShippedBoss, AWaitingBossIsBeyondTheReachOfTheSubmarinesBullets) {
    wake(1990);
    const GameObject& bullet = run.world.templates().get("arsenal/bullet");
    const float speed = bullet.getComponent<Bullet>()->speed;
    const float life = bullet.getComponent<Destroy>()->destroyTime;
    float muzzle = 0; // the furthest forward of the nine submarines' muzzles
    for (const auto& root : run.world.scene().roots)
        if (root->getComponent<Player>()) muzzle = std::max(muzzle, root->findPath("FirePoint")->position().x);
    ASSERT_GT(muzzle, 0.0f);
    const float reach = muzzle + speed * life + bullet.getComponent<Collider>()->size.x / 2;

    int fired = 0;
    for (int i = 0; i < 8; ++i) {
        ASSERT_GE(player->gameObject().callMethod("Shoot"), 1);
        seconds(0.3f);
        fired += run.count(bullet.name) > 0;
        std::vector<Collider*> all;
        collectColliders(*boss, all);
        ASSERT_FALSE(all.empty());
        for (const Collider* c : all)
            EXPECT_GT(leftEdge(*c), reach) << c->gameObject().path() << " can be reached by a bullet";
    }
    EXPECT_GE(fired, 5) << "the submarine's shots flew";
    seconds(2.5f);
    EXPECT_EQ(anim->currentState(), "Waiting");
    EXPECT_EQ(health->health, health->MaxHitpoints) << "no bullet reached it";
}

namespace {

struct BiteCase {
    const char* name;
    const char* state;
    int subLanes; // steps of the submarine from the home lane, + up
    int32_t heartsLost;
};
void PrintTo(const BiteCase& c, std::ostream* os) { *os << c.name; }

const BiteCase kBites[] = {
    {"bite up lands in the lane above", "BiteUp", 1, 1},
    {"bite up misses the home lane", "BiteUp", 0, 0},
    {"bite down lands in the lane below", "BiteDown", -1, 1},
    {"bite down misses the lane above", "BiteDown", 1, 0},
    {"ultra bite lands two lanes down twice as hard", "UltraBite", -2, 2},
    {"ultra bite misses the lane above it", "UltraBite", -1, 0},
};

class ShippedBite : public ShippedBoss, public ::testing::WithParamInterface<BiteCase> {};

} // namespace

// Each bite goes to its lane, shows its open mouth there, lunges along the
// lane over the submarine at x 0, and swims back home: it lands on a
// submarine in that lane and on no other.
TEST_P(ShippedBite, LandsOnlyInItsLaneAndComesBackHome) {
    const BiteCase& c = GetParam();
    wake(2000);
    ASSERT_TRUE(waitFor("Idle", 5)) << "the boss swims in after Spawn";
    for (int i = 0; i < std::abs(c.subLanes); ++i) {
        player->gameObject().callMethod(c.subLanes > 0 ? "ButtonUp" : "ButtonDown");
        seconds(0.2f);
    }
    ASSERT_NEAR(player->gameObject().position().y, c.subLanes * kLane, 0.05f);
    const int32_t before = player->health;
    anim->play(c.state);
    run.frames(1, kFrame);
    float lowest = kHome.y, highest = kHome.y;
    while (anim->currentState() == c.state) {
        run.frames(1, kFrame);
        lowest = std::min(lowest, boss->position().y);
        highest = std::max(highest, boss->position().y);
    }
    EXPECT_EQ(before - player->health, c.heartsLost);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_NEAR(boss->position().x, kHome.x, 0.05f) << "back where it swims";
    EXPECT_NEAR(boss->position().y, kHome.y, 0.1f) << "back in its home lane";
    EXPECT_GE(lowest, -2 * kLane - 0.1f) << "never below the bottom lane";
    EXPECT_LE(highest, 2 * kLane + 0.1f) << "never above the top lane";
}

INSTANTIATE_TEST_SUITE_P(Boss, ShippedBite, ::testing::ValuesIn(kBites), testing_support::ByName{});

namespace {

struct DeathCase {
    const char* name;
    const char* state; // where the killing hit finds the boss
    float into = 0.5f; // how far into that state
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

const DeathCase kDeaths[] = {
    {"waiting", "Waiting"}, {"swimming in", "Entrance"}, {"idle", "Idle"},       {"biting up", "BiteUp"},
    {"biting down", "BiteDown"}, {"summoning", "Summon"}, {"shooting", "Shoot"}, {"ultra bite", "UltraBite"},
    {"ultra shot", "UltraShoot"}, {"dodging up", "DodgeUp"}, {"dodging down", "DodgeDown"},
    {"at the end of its lunge", "BiteUp", 1.3f},
};

class ShippedDeath : public ShippedBoss, public ::testing::WithParamInterface<DeathCase> {};

} // namespace

// Whatever it was doing, the killing hit starts one death; hits that keep
// coming during it do not start it again; its end calls Die once: one blast,
// 500 points, and the boss gone with everything it carries.
TEST_P(ShippedDeath, OneDeathUnderFireGivesFiveHundredAndRemovesTheWholeBoss) {
    const DeathCase& c = GetParam();
    const std::string state = c.state;
    wake(state == "Waiting" ? 1990 : 2000);
    if (state == "Entrance") {
        seconds(1.0f);
        ASSERT_EQ(anim->currentState(), "Entrance");
    } else if (state != "Waiting") {
        ASSERT_TRUE(waitFor("Idle", 5));
        anim->play(state);
        seconds(c.into);
        ASSERT_EQ(anim->currentState(), state);
    }
    const Handle<GameObject> whole(boss);
    const Handle<GameObject> reach(boss->findPath("BiteReach"));
    const Handle<GameObject> bar(boss->findPath("BarCanvas/Bar"));
    const int32_t scoreBefore = score->score;

    const engine::Vec2 hitAt = boss->position();
    health->TakeDamage(health->health);
    int frames = 0, blasts = 0;
    while (whole.get() && frames < 240) {
        if (frames % 12 == 6) health->TakeDamage(1); // bullets keep hitting the dying boss
        run.frames(1, kFrame);
        ++frames;
        if (frames == 2) {
            EXPECT_NEAR(boss->position().x, hitAt.x, 0.3f) << "it dies where the hit found it, mid-lunge too";
            EXPECT_NEAR(boss->position().y, hitAt.y, 0.3f);
        }
        if (whole.get()) {
            EXPECT_EQ(anim->currentState(), "Death");
        }
        blasts = std::max(blasts, run.count("BossDeath"));
    }
    EXPECT_FALSE(whole.get()) << "Die removes the boss";
    EXPECT_FALSE(reach.get());
    EXPECT_FALSE(bar.get());
    EXPECT_NEAR(frames * kFrame, 1.9f, 0.1f) << "one death clip, never restarted";
    EXPECT_EQ(score->score - scoreBefore, 500) << "Die ran once";
    seconds(0.5f);
    EXPECT_EQ(blasts, 1);
    EXPECT_EQ(score->score - scoreBefore, 500);
}

INSTANTIATE_TEST_SUITE_P(Boss, ShippedDeath, ::testing::ValuesIn(kDeaths), testing_support::ByName{});

namespace {

struct ShotCase {
    const char* name;
    const char* path;
};
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

const ShotCase kShots[] = {
    {"water bomb", "projectiles/boss_water_bomb"},
    {"current", "projectiles/boss_current"},
    {"volt orb", "projectiles/boss_volt_orb"},
};

class ShippedShot : public ::testing::TestWithParam<ShotCase> {};

} // namespace

// Fired from the mouth of the boss at home, each splitting shot breaks into
// its three pieces a third of the way across the screen; the pieces fly up,
// down and straight on to the left, leave the screen, and are gone.
TEST_P(ShippedShot, SplitsIntoThreePiecesThatLeaveTheScreenAndExpire) {
    const ShotCase& c = GetParam();
    RunWorld run(shippedAssets());
    const GameObject& t = run.world.templates().get(c.path);
    std::vector<const GameObject*> parts;
    if (const Bullet_Boss_SPeed* k = t.getComponent<Bullet_Boss_SPeed>())
        parts = {k->meetUp.get(), k->meetDown.get(), k->meetCenter.get()};
    else if (const Bullet_Ultra* u = t.getComponent<Bullet_Ultra>())
        parts = {u->meetUp.get(), u->meetDown.get(), u->meetCenter.get()};
    else if (const SpeedHorizontsl* h = t.getComponent<SpeedHorizontsl>())
        parts = {h->meetUp.get(), h->meetDown.get(), h->meetCenter.get()};
    ASSERT_EQ(parts.size(), 3u) << "not a splitting kind";
    for (const GameObject* p : parts) {
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->getComponent<Collider>(), nullptr);
        EXPECT_EQ(p->getComponent<Collider>()->layer, "Hazards");
        EXPECT_NE(p->getComponent<Rigidbody>(), nullptr);
        EXPECT_NE(p->getComponent<Destroy>(), nullptr) << p->name << " would stay for ever when it misses";
    }
    EXPECT_EQ(t.getComponent<Collider>()->layer, "Hazards");

    const Vec2 mouth{kHome.x - 2.9f, kHome.y - 0.15f};
    const Handle<GameObject> shot(&run.world.spawn(t, mouth));
    Vec2 splitAt{};
    int frame = 0;
    while (shot.get() && frame < 300) {
        splitAt = shot->position();
        run.frames(1, kFrame);
        ++frame;
    }
    ASSERT_FALSE(shot.get()) << "the shot removes itself at the split";
    EXPECT_NEAR(mouth.x - splitAt.x, 19.2f / 3, 1.0f) << "splits a third of the way across the screen";

    // The pieces, found by their templates' names, one each.
    std::vector<Handle<GameObject>> live;
    for (const GameObject* p : parts) {
        int found = 0;
        for (const auto& r : run.world.scene().roots)
            if (r->name == p->name && r->live()) {
                ++found;
                live.emplace_back(r.get());
            }
        EXPECT_EQ(found, 1) << p->name;
    }
    ASSERT_EQ(live.size(), 3u);
    std::vector<Vec2> start, last;
    for (const auto& h : live) start.push_back(h->position());
    last = start;
    for (int f = 0; f < 60 * 4; ++f) {
        run.frames(1, kFrame);
        for (std::size_t i = 0; i < live.size(); ++i)
            if (live[i].get()) last[i] = live[i]->position();
    }
    const float heading[] = {+1, -1, 0}; // up, down, centre
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_FALSE(live[i].get()) << parts[i]->name << " is still there after 4 s";
        EXPECT_LT(last[i].x, start[i].x - 1) << parts[i]->name << " flies left";
        if (heading[i] == 0) {
            EXPECT_NEAR(last[i].y, start[i].y, 0.01f) << parts[i]->name << " keeps to the lane";
        } else {
            EXPECT_GT((last[i].y - start[i].y) * heading[i], 1.0f) << parts[i]->name << " flies the wrong way";
        }
        EXPECT_TRUE(last[i].x < kScreenLeft || std::abs(last[i].y) > kScreenTop)
            << parts[i]->name << " vanished on screen at " << last[i].x << ", " << last[i].y;
    }
}

INSTANTIATE_TEST_SUITE_P(Boss, ShippedShot, ::testing::ValuesIn(kShots), testing_support::ByName{});
