// The boss's bite: what a bite frame does when the submarine is in reach and
// when it is not, and how the reach area follows the submarine coming and
// going under its bubble.
#include "../enemies/spawn_probe.hpp"

#include "engine/core/type_registry.hpp"
#include "engine/services/log.hpp"
#include "game/boss/boss_bite.hpp"
#include "game/core/cues.hpp"
#include "game/run/player.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace enemies_test;
using testing_support::RunWorld;

namespace {

constexpr Vec2 kBossAt{12.6f, 0};
constexpr Vec2 kInReach{9.6f, 0}; // the reach spans x 8.1 to 11.1 in front of the mouth
constexpr Vec2 kAway{0, 30};
constexpr int32_t kDamage = 1;
constexpr int32_t kDoubleDamage = 3; // not twice kDamage: the ultimate reads its own field

const std::vector<std::pair<std::string, char>> kLetters = {{cue::HitPlayer, 'p'}, {cue::Ykys, 'y'}};

// The boss's root with its bite and the reach area on a child; the camera,
// the two cues, and the submarine waiting far away with a hit effect "H".
enum class Reach { Area, Unset, WithoutAttackFawer };
struct BiteParts {
    bool submarine = true;
    Reach yes = Reach::Area;
};

class BossBite {
public:
    explicit BossBite(BiteParts parts = {}) {
        sightings().clear();
        run.cues({cue::HitPlayer, cue::Ykys});
        run.camera();
        if (parts.submarine) {
            sub = &enemies_test::submarine(run, "Sub", kAway);
            sub->HealthVariants.emplace_back(&probeTemplate(run, "fx/hit", "Hit", "H"));
        }
        auto root = std::make_unique<GameObject>("Boss");
        root->tag = tag::Boss;
        root->local.x = kBossAt.x;
        root->local.y = kBossAt.y;
        attack = &root->addComponent<Megolodon_Attack>();
        attack->damage = kDamage;
        attack->doubledamage = kDoubleDamage;
        auto& reach = root->addChild(std::make_unique<GameObject>("BiteReach"));
        auto& box = reach.addComponent<Collider>();
        box.size = {3, 1};
        box.offset = {-3, 0};
        if (parts.yes != Reach::WithoutAttackFawer) area = &reach.addComponent<Attack_Fawer>();
        if (parts.yes != Reach::Unset) attack->yes.reset(&reach);
        boss = &run.world.addToScene(std::move(root));
        run.frames(1);
    }

    GameObject& subObject() { return sub->gameObject(); }
    void put(Vec2 at, const std::string& tag) {
        subObject().tag = tag;
        subObject().setPosition(at);
        run.frames(1);
    }
    // Bites once and lets a frame pass for the shake to show.
    void bite(bool ultra) {
        ASSERT_EQ(boss->callMethod(ultra ? "UltraOnEnemyAttack" : "OnEnemyAttack"), 1);
        run.frames(1);
    }

    RunWorld run;
    Player* sub = nullptr;
    Megolodon_Attack* attack = nullptr;
    Attack_Fawer* area = nullptr;
    GameObject* boss = nullptr;
};

int linesWith(World& world, const std::string& fragment) {
    int n = 0;
    for (const LogLine& l : world.log().captured()) n += l.text.find(fragment) != std::string::npos;
    return n;
}

} // namespace

TEST(BossBite, LandsOnlyInReachAndAMissStillShakesAndSounds) {
    struct Case {
        const char* name;
        bool inReach;
        bool ultra;
        const char* trace; // hit effect and cues in the order they happened
        int32_t lost;
    };
    const Case cases[] = {
        {"miss", false, false, "y", 0},
        {"ultimate miss", false, true, "y", 0},
        {"hit", true, false, "Hpy", kDamage},
        {"ultimate hit", true, true, "Hpy", kDoubleDamage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossBite b;
        if (c.inReach) b.put(kInReach, tag::Player);
        EXPECT_FALSE(b.run.shaking());
        b.bite(c.ultra);
        EXPECT_EQ(trace(b.run, kLetters), c.trace);
        EXPECT_TRUE(b.run.shaking());
        EXPECT_EQ(b.sub->health, kStartHealth - c.lost);
        if (c.inReach) {
            ASSERT_EQ(sightings().size(), 1u);
            EXPECT_EQ(sightings()[0].at, kBossAt) << "at the boss, not at the submarine";
            EXPECT_EQ(sightings()[0].rotation, 0.0f);
            EXPECT_EQ(sightings()[0].health, kStartHealth) << "the health goes last";
        } else {
            EXPECT_TRUE(sightings().empty());
        }
        b.bite(c.ultra);
        EXPECT_EQ(b.sub->health, kStartHealth - 2 * c.lost) << "each bite frame counts, no cooldown";
    }
}

// What the reach remembers after the submarine comes and goes, under its
// bubble ("Protected") or not, with other things passing through.
TEST(BossBite, ReachFollowsTheSubmarineWhateverItIsTaggedWhenItLeaves) {
    enum class Op { Enter, Leave, Retag, OtherIn, OtherOut };
    struct Step {
        Op op;
        const char* tag;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool near;
    };
    const Case cases[] = {
        {"enters", {{Op::Enter, "Player"}}, true},
        {"enters under the bubble", {{Op::Enter, "Protected"}}, false},
        {"enters and leaves", {{Op::Enter, "Player"}, {Op::Leave, "Player"}}, false},
        {"raises the bubble inside", {{Op::Enter, "Player"}, {Op::Retag, "Protected"}}, true},
        {"leaves under the bubble", {{Op::Enter, "Player"}, {Op::Retag, "Protected"}, {Op::Leave, "Protected"}},
         false},
        {"drops the bubble inside", {{Op::Enter, "Protected"}, {Op::Retag, "Player"}}, false},
        {"leaves and comes back under the bubble",
         {{Op::Enter, "Player"}, {Op::Retag, "Protected"}, {Op::Leave, "Protected"}, {Op::Enter, "Protected"}},
         false},
        {"leaves under the bubble, comes back without it",
         {{Op::Enter, "Player"}, {Op::Retag, "Protected"}, {Op::Leave, "Protected"}, {Op::Enter, "Player"}},
         true},
        {"others pass while it is inside",
         {{Op::Enter, "Player"},
          {Op::OtherIn, "Gear"},
          {Op::OtherOut, ""},
          {Op::OtherIn, "Protected"},
          {Op::OtherOut, ""},
          {Op::OtherIn, "Projectile"},
          {Op::OtherOut, ""}},
         true},
        {"others pass while it is away", {{Op::OtherIn, "Protected"}, {Op::OtherIn, "Gear"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossBite b;
        std::vector<GameObject*> others;
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Op::Enter: b.put(kInReach, s.tag); break;
            case Op::Leave: b.put(kAway, s.tag); break;
            case Op::Retag:
                b.subObject().tag = s.tag;
                b.run.frames(1);
                break;
            case Op::OtherIn:
                others.push_back(&b.run.object("Other", kInReach, s.tag));
                b.run.frames(1);
                break;
            case Op::OtherOut:
                others.back()->setPosition(kAway);
                b.run.frames(1);
                break;
            }
        }
        EXPECT_EQ(b.area->isPlayerNear, c.near);
        b.bite(false);
        EXPECT_EQ(b.sub->health, kStartHealth - (c.near ? kDamage : 0));
    }
}

TEST(BossBiteLookups, MissingReferencesAreLoggedOnceAndBitesGoOn) {
    struct Case {
        const char* name;
        BiteParts parts;
        const char* logged;
        const char* trace; // of a bite with something tagged "Player" in reach
    };
    const Case cases[] = {
        // Nothing to take health from or to draw a hit effect from: the sounds alone.
        {"no Player", {.submarine = false}, "Megolodon_Attack on 'Boss': player", "py"},
        {"yes not set", {.yes = Reach::Unset}, "Megolodon_Attack on 'Boss': yes", "y"},
        {"yes without Attack_Fawer",
         {.yes = Reach::WithoutAttackFawer},
         "Megolodon_Attack on 'Boss': yes",
         "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossBite b(c.parts);
        if (b.sub)
            b.put(kInReach, tag::Player);
        else
            b.run.object("Decoy", kInReach, tag::Player); // tagged so, but no Player anywhere
        b.run.frames(1);
        b.bite(false);
        b.bite(true);
        EXPECT_EQ(trace(b.run, kLetters), std::string(c.trace) + c.trace);
        EXPECT_TRUE(b.run.shaking());
        if (b.sub) {
            EXPECT_EQ(b.sub->health, kStartHealth) << "every bite misses";
        }
        EXPECT_EQ(linesWith(b.run.world, c.logged), 1);
    }
}
