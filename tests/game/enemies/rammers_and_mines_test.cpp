// The fast fish, the mine and the drifting puffer: the contact strike, its
// tag rule, the fast fish's dash and the designer fields.
#include "../support/run_world.hpp"

#include "engine/core/template_library.hpp"
#include "game/enemies/contact_strike.hpp"
#include "game/enemies/rammers_and_mines.hpp"
#include "game/run/player.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::RunWorld;

namespace {

// Rides on the effect templates. Each spawned copy notes what the world looked
// like at that moment, which shows where in the strike its step came.
struct Sighting {
    // Tells the effects apart: "H" for the hit effect and "E" for the hazard's own.
    std::string label;
    // Places the spawn among the sounds: a value of 1 means that it came after the first audio
    // event and before the second. StrikeScene::trace() relies on this to merge the two records.
    std::size_t soundsBefore; // audio events recorded so far
    // Holds -999 if the world has no Player, a value that no strike here can produce.
    int32_t health;           // the first Player's health
    bool hazardThere;         // the hazard not yet removed
    Vec2 at;
    float rotation;
    // Stays at the zero vector if the hazard was already gone, so it means something only while
    // hazardThere is true.
    Vec2 hazardAt;
};

// Spawned probes are copies with no link back to the test, so they report to this one list. It
// lives as long as the program, which is why each StrikeScene empties it before use.
std::vector<Sighting>& sightings() {
    static std::vector<Sighting> s;
    return s;
}

class Probe : public Behaviour {
public:
    HADAL_COMPONENT(Probe)
    std::string label;
    // Only the type name is described. The label is set in code on the template and is not meant
    // to come from a scene file.
    template <class D>
    static void describe(D& d) {
        d.name("Probe");
    }
    // Runs as the spawned copy is loaded, in the middle of the strike, so the snapshot shows which
    // steps were already done. Reading the world after the frame would show only the end result.
    void onLoad() override {
        // The cast is unchecked: it relies on the test world running with the null audio backend,
        // which keeps a list of its events.
        auto& audio = static_cast<NullAudioBackend&>(world().audio().backend());
        Player* p = world().findObjectOfType<Player>();
        GameObject* hazard = world().findByName("Hazard");
        sightings().push_back({label, audio.events().size(), p ? p->health : -999, hazard != nullptr,
                               gameObject().position(), gameObject().rotation(),
                               hazard ? hazard->position() : Vec2{}});
    }
};

// One hazard kind: how to put it on an object, and what its strike must do.
struct Member {
    const char* name;
    const char* cue;
    // A plain function pointer, so the lambdas in the table must not capture. It returns the Speed
    // base, through which the scene sets the speed of any kind, and leaves the damage at its
    // default for the tests to check.
    Speed& (*add)(GameObject& hazard, const std::string& cue, GameObject& effect); // template defaults otherwise
    const char* order;    // H hit effect, N own cue, E own effect, P "HitPlayer"
    int32_t damage;       // the default
};
// GoogleTest calls this to show a parameter. Without it, a failing case would be printed as raw
// bytes.
void PrintTo(const Member& c, std::ostream* os) { *os << c.name; }

// Some tests pick a kind by its index, 0 for Fish_speed and 2 for Gren, so new entries belong at
// the end.
const Member kMembers[] = {
    {"Fish_speed", "FishSplat",
     [](GameObject& o, const std::string& cue, GameObject& fx) -> Speed& {
         auto& b = o.addComponent<Fish_speed>();
         b.Namer = cue;
         b.effectBoom.reset(&fx);
         return b;
     },
     "HNEP", 2},
    {"Fugu_Move", "FuguPop",
     [](GameObject& o, const std::string& cue, GameObject& fx) -> Speed& {
         auto& b = o.addComponent<Fugu_Move>();
         // This kind spells its fields differently from the other two, Namers and effectdeadfugu,
         // which is why each entry brings its own setup function.
         b.Namers = cue;
         b.effectdeadfugu.reset(&fx);
         return b;
     },
     "HNEP", 1},
    {"Gren", "MineBlast",
     [](GameObject& o, const std::string& cue, GameObject& fx) -> Speed& {
         // The mine plays its own cue and shows its blast before the hit effect, while the other
         // two kinds begin with the hit effect.
         auto& b = o.addComponent<Gren>();
         b.Namer = cue;
         b.effectBoom.reset(&fx);
         return b;
     },
     "NEHP", 1},
};

constexpr int32_t kStartHealth = 5;

// A camera, the cues, a hit effect and an explosion that report their spawns,
// and helpers for submarines and hazards.
class StrikeScene {
public:
    // The scene keeps a reference to the member, so it must be given one that outlives it, such as
    // a table entry or the test's parameter, and not a temporary.
    explicit StrikeScene(const Member& m) : member(m) {
        sightings().clear();
        run.cues({m.cue, "HitPlayer"});
        // The strike shakes the camera, so the shaking() checks need one in the world.
        run.camera();
        auto& hit = run.templ("fx/hit", "Hit");
        hit.addComponent<Probe>().label = "H";
        hitT = &hit;
        auto& boom = run.templ("fx/boom", "Boom");
        boom.addComponent<Probe>().label = "E";
        boomT = &boom;
    }

    // An object with a Player behaviour that stays where it is put.
    Player& submarine(const std::string& name, Vec2 at, const std::string& tag = "Player") {
        GameObject& o = run.object(name, at, tag);
        auto& p = o.addComponent<Player>();
        p.health = kStartHealth;
        p.numOfHearts = 10;
        // These hazards take the hit effect from the submarine's list, so without this entry no
        // "H" would appear.
        p.HealthVariants.emplace_back(hitT);
        return p;
    }

    // The hazard, turned a quarter so that its leftward scroll takes it down.
    Speed& hazard(Vec2 at, float speed, float rotation = 90) {
        GameObject& o = run.object("Hazard", at, tag::Gear);
        o.local.rotation = rotation;
        // The cue and the effect are set here and the speed just after, all before any frame runs.
        Speed& s = member.add(o, member.cue, *boomT);
        s.speed = speed;
        return s;
    }

    // The strike's audible and visible steps in the order they happened.
    std::string trace() {
        const auto& events = run.audio().events();
        const int own = voice(member.cue), hit = voice("HitPlayer");
        std::string t;
        std::size_t next = 0;
        // Runs one step past the last event, so that effects spawned after the final sound are
        // still added.
        for (std::size_t i = 0; i <= events.size(); ++i) {
            for (; next < sightings().size() && sightings()[next].soundsBefore == i; ++next)
                t += sightings()[next].label;
            // Events other than Play get no letter but still use up an index, because soundsBefore
            // counts them too.
            if (i == events.size() || events[i].kind != AudioEvent::Kind::Play) continue;
            // A sound that is neither of the two cues becomes "?", so it fails the comparison
            // instead of going unnoticed.
            t += events[i].voice == own ? "N" : events[i].voice == hit ? "P" : "?";
        }
        return t;
    }

    // Runs frames until the hazard is gone (or `limit` frames have passed).
    void untilStruck(int limit = 30) {
        // Stops right after the frame of the strike, before later frames can blur its effects. The
        // limit keeps a hazard that never strikes from looping forever, and callers check which of
        // the two ended the loop.
        for (int i = 0; i < limit && run.count("Hazard") > 0; ++i) run.frames(1);
    }

    const Member& member;
    RunWorld run;
    GameObject* hitT = nullptr;
    GameObject* boomT = nullptr;

private:
    int voice(const std::string& cue) {
        // A cue is an object of the same name that carries an AudioSource. The name must be one
        // the constructor passed to cues(), as the lookup result is used without a null check.
        return run.world.findByName(cue)->getComponent<AudioSource>()->voice();
    }
};

using testing_support::caseName;

} // namespace

class RammerStrike : public ::testing::TestWithParam<Member> {};

TEST_P(RammerStrike, RunsItsStepsInItsOrderOnceAndGoes) {
    StrikeScene s(GetParam());
    Player& sub = s.submarine("Player", {0, 0});
    // At speed 25 and 0.02 s a frame the hazard drops 0.5 a frame, so it would reach the
    // submarine's centre in 6 frames, well within the limit of 30.
    s.hazard({0, 3}, 25);
    s.untilStruck();
    ASSERT_EQ(s.run.count("Hazard"), 0) << "the hazard never struck";
    EXPECT_TRUE(s.run.shaking());

    EXPECT_EQ(s.trace(), GetParam().order);
    for (const Sighting& seen : sightings()) {
        SCOPED_TRACE(seen.label);
        EXPECT_EQ(seen.health, kStartHealth) << "damage comes after the effects";
        EXPECT_TRUE(seen.hazardThere) << "removal comes last";
        // Compared with the hazard's place at the moment of the spawn, since the hazard moves
        // until it strikes and is gone afterwards.
        EXPECT_EQ(seen.at, seen.hazardAt) << "effects appear at the hazard";
        EXPECT_EQ(seen.rotation, 0.0f) << "effects appear unturned, whatever the hazard's rotation";
    }
    EXPECT_EQ(sub.health, kStartHealth - GetParam().damage) << "the template default damage";
    EXPECT_EQ(s.run.count("Hit"), 1);
    EXPECT_EQ(s.run.count("Boom"), 1);

    // Further frames would bring out a second strike from the same contact, in the health as well
    // as in the number of cues played.
    s.run.frames(10);
    EXPECT_EQ(sub.health, kStartHealth - GetParam().damage) << "one hazard takes its damage once";
    EXPECT_EQ(s.run.plays("HitPlayer"), 1);
    EXPECT_EQ(s.run.plays(GetParam().cue), 1);
}

INSTANTIATE_TEST_SUITE_P(Rammer, RammerStrike, ::testing::ValuesIn(kMembers),
                         testing_support::ByName());

// The parameter is the tag on an object that still has a Player, so the rule under test is the tag
// and not the behaviour. "player" in lower case shows that the comparison respects case.
class RammerOtherTags : public ::testing::TestWithParam<const char*> {};

TEST_P(RammerOtherTags, LeaveEveryMemberUntouchedAndScrolling) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        StrikeScene s(m);
        Player& other = s.submarine("Other", {0, 0}, GetParam());
        // From y = 1, 12 frames of 0.5 bring it to y = -5, so it has both entered and left the
        // other object.
        Speed& hazard = s.hazard({0, 1}, 25);
        s.run.frames(12); // straight through the other object and out below it
        ASSERT_EQ(s.run.count("Hazard"), 1);
        EXPECT_LT(hazard.gameObject().position().y, -1.0f) << "it keeps scrolling";
        EXPECT_EQ(other.health, kStartHealth);
        EXPECT_EQ(s.run.count("Hit") + s.run.count("Boom"), 0);
        EXPECT_EQ(s.run.plays(m.cue) + s.run.plays("HitPlayer"), 0);
        EXPECT_FALSE(s.run.shaking());
    }
}

INSTANTIATE_TEST_SUITE_P(Rammer, RammerOtherTags, ::testing::Values("Protected", "Gear", "Untagged", "player"),
                         [](const auto& i) { return caseName(i.param); });

// The tag is looked at when a contact begins and not again while it lasts. A change of tag during
// the overlap therefore has no effect until the two part and meet anew.
TEST(MineStrike, ATagThatTurnsBackToPlayerWhileOverlappingDoesNotStrike) {
    StrikeScene s(kMembers[2]);
    Player& sub = s.submarine("Player", {0, 0}, tag::Protected);
    // Speed 0 and an offset of 0.2 keep the mine overlapping the submarine from the start, so that
    // the contact begins while the tag is still Protected.
    s.hazard({0, 0.2f}, 0);
    s.run.frames(3);
    sub.gameObject().tag = tag::Player; // the bubble ends while the mine still touches
    s.run.frames(5);
    EXPECT_EQ(s.run.count("Hazard"), 1);
    EXPECT_EQ(sub.health, kStartHealth);

    sub.gameObject().setPosition({4, 0}); // out, and back in: a new contact begin
    // The frames in between let the physics see the two apart. Moving out and back without them
    // would not end the first contact.
    s.run.frames(2);
    sub.gameObject().setPosition({0, 0});
    s.run.frames(2);
    EXPECT_EQ(s.run.count("Hazard"), 0);
    EXPECT_EQ(sub.health, kStartHealth - 1);
}

TEST(MineStrike, OnlyTheFirstOfTwoContactsInOneStepCounts) {
    StrikeScene s(kMembers[2]);
    Player& a = s.submarine("A", {0, 0.2f});
    Player& b = s.submarine("B", {0, -0.2f});
    // The mine waits 5 units away, so that it touches neither submarine until it is moved between
    // them.
    Speed& mine = s.hazard({5, 0}, 0);
    s.run.frames(2);
    mine.gameObject().setPosition({0, 0}); // both begin in the same physics step
    s.run.frames(5);
    EXPECT_EQ(s.run.count("Hazard"), 0);
    // Which contact comes first is left open, so the sum is checked: 2 * 5 - 1 = 9 means that
    // exactly one of the two lost one health.
    EXPECT_EQ(a.health + b.health, 2 * kStartHealth - 1);
    EXPECT_EQ(s.run.count("Boom"), 1);
    EXPECT_EQ(s.run.plays("HitPlayer"), 1);
}

TEST(RammerStrikeLookups, TouchingATaggedObjectWithoutPlayerHurtsNobodyButStillUsesTheHazard) {
    struct Case {
        const char* name;
        bool submarineInScene; // a Player elsewhere, found by type for the hit effect
    };
    for (const Case c : {Case{"with a submarine elsewhere", true}, Case{"with no Player at all", false}}) {
        SCOPED_TRACE(c.name);
        StrikeScene s(kMembers[0]);
        // At (8, 8) it is far from the hazard's path down x = 0, so the search by type can find it
        // but the hazard cannot touch it.
        Player* elsewhere = c.submarineInScene ? &s.submarine("Sub", {8, 8}) : nullptr;
        s.run.object("Decoy", {0, 0}, tag::Player);
        s.hazard({0, 3}, 25);
        s.untilStruck();
        EXPECT_EQ(s.run.count("Hazard"), 0);
        EXPECT_EQ(s.run.count("Boom"), 1);
        EXPECT_EQ(s.run.count("Hit"), c.submarineInScene ? 1 : 0) << "the hit effect needs the Player found by type";
        if (elsewhere) {
            EXPECT_EQ(elsewhere->health, kStartHealth) << "damage goes only to the touched object's Player";
        }
        EXPECT_EQ(s.run.plays("HitPlayer"), 1);
    }
}

// The options that other strikers use: their effect at a marker, their hit
// effect from their own list at the submarine, and an order of their own.
TEST(RammerStrikeParts, PlaceEffectsAtTheMarkerAndTheSubmarineInTheGivenOrder) {
    StrikeScene s(kMembers[0]);
    Player& sub = s.submarine("Player", {1, -1});
    GameObject& self = s.run.object("Hazard", {3, 2});
    auto& striker = self.addComponent<Fish_speed>(); // any behaviour will do as the striker
    GameObject& marker = self.addChild(std::make_unique<GameObject>("DeadPoint"));
    // The striker is unturned, so the marker's world place is (3 + 0.5, 2) and its rotation stays
    // 30.
    marker.local = {0.5f, 0, 0, 30, 1, 1};
    VariantList stars{Template(s.hitT)};
    const std::string cue = "FishSplat";
    const Template boom(s.boomT);
    // An empty handle: the Shake step has no camera animator to work with, and the steps after it
    // must still run.
    const engine::Handle<Animator> noCamera;
    // Shake, Damage and Remove leave no letter in the trace, so this order reads "HPEN". Those
    // three are checked by other means or not at all.
    const StrikeStep order[] = {StrikeStep::HitEffect, StrikeStep::HitCue, StrikeStep::Shake, StrikeStep::Effect,
                                StrikeStep::OwnCue,    StrikeStep::Damage, StrikeStep::Remove};
    runStrike(striker, *sub.gameObject().getComponent<Collider>(), order,
              {.player = &sub, .cue = cue, .effect = boom, .damage = 3, .camAnim = noCamera, .effectAt = &marker,
               .hitVariants = &stars, .hitAt = &sub.gameObject()});

    EXPECT_EQ(s.trace(), "HPEN");
    ASSERT_EQ(sightings().size(), 2u);
    EXPECT_EQ(sightings()[0].at, (Vec2{1, -1})) << "the hit effect at the submarine";
    EXPECT_EQ(sightings()[0].rotation, 0.0f);
    EXPECT_EQ(sightings()[1].at, (Vec2{3.5f, 2})) << "the effect at the marker";
    EXPECT_EQ(sightings()[1].rotation, 30.0f) << "with the marker's rotation";
    EXPECT_EQ(sub.health, kStartHealth - 3);
    // No frame has run since the strike, so this reads the mark of removal on the object itself,
    // not its absence from the world.
    EXPECT_TRUE(self.removed());
}

// Exactly 10 does not count as above ten, so it gains 6 and becomes 16, while 10.5 gains 5 and
// becomes 15.5. The cases lie on both sides of that edge.
TEST(RammerBoost, AddsFiveAboveTenElseSixFromTheNextFrame) {
    struct Case {
        float before, after;
    };
    for (const Case c : {Case{10, 16}, Case{10.5f, 15.5f}, Case{9.5f, 15.5f}, Case{0, 6}}) {
        SCOPED_TRACE(c.before);
        RunWorld run;
        GameObject& fish = run.world.createObject("Fish");
        auto& f = fish.addComponent<Fish_speed>();
        f.speed = c.before;
        f.BoostSpeed();
        EXPECT_EQ(f.speed, c.after);
        // A single frame of 0.25 s at speed 16 moves the fish to x = -4. At the old speed of 10 it
        // would only reach -2.5.
        run.frames(1, 0.25f);
        EXPECT_FLOAT_EQ(fish.position().x, -c.after * 0.25f);
    }
    // Needs no world, since BoostSpeed works on the speed alone. The first call gives 10 + 6 = 16,
    // which is above ten, so the second adds 5 and gives 21.
    Fish_speed twice;
    twice.speed = 10;
    twice.BoostSpeed();
    twice.BoostSpeed();
    EXPECT_EQ(twice.speed, 21.0f) << "each call adds again";
}

namespace {

// The fast fish's controller: "trigger_speed" starts a dash that calls BoostSpeed at 0.1 s.
constexpr const char* kFastFishController = R"({
  "parameters": { "trigger_speed": "trigger" },
  "entry": "Swim",
  "states": {
    "Swim": { "clip": { "length": 1, "loop": true } },
    "Dash": { "clip": { "length": 0.5, "events": [ { "time": 0.1, "method": "BoostSpeed" } ] } }
  },
  "transitions": [
    { "from": "Swim", "to": "Dash", "trigger": "trigger_speed" },
    { "from": "Dash", "to": "Swim", "atEnd": true }
  ]
})";

} // namespace

class RammerSensingArea : public ::testing::TestWithParam<const char*> {};

// Follows the whole chain: the sensing area touches the submarine, sets the trigger on the
// parent's Animator, and the Dash clip's event calls BoostSpeed on the fish.
TEST_P(RammerSensingArea, DashesOnlyForThePlayerTag) {
    // Made into a std::string so that the characters are compared and not two pointers.
    const bool player = std::string(GetParam()) == tag::Player;
    testing_support::ScratchAssets assets;
    assets.write("animations/test/fast_fish.json", kFastFishController);
    RunWorld run(assets.options());
    auto root = std::make_unique<GameObject>("Fish");
    root->local.x = 8;
    root->addComponent<Collider>().size = {0.5f, 0.5f};
    root->addComponent<Rigidbody>();
    // The controller is named by its path below "animations", without the ".json" ending.
    root->addComponent<Animator>().controller = "test/fast_fish";
    auto& fish = root->addComponent<Fish_speed>();
    fish.speed = 10;
    auto sense = std::make_unique<GameObject>("Sense");
    // Centred on the fish at x = 8, the area spans x = 0 to 16 and overlaps the submarine at the
    // origin. The fish's own 0.5 box stays far from it during the 10 frames of this test.
    sense->addComponent<Collider>().size = {16, 1}; // reaches back to the submarine
    sense->addComponent<Trigger_speed>();
    root->addChild(std::move(sense));
    GameObject& f = run.world.addToScene(std::move(root));
    run.object("Sub", {0, 0}, GetParam()).addComponent<Player>().numOfHearts = 10;

    run.frames(2);
    EXPECT_EQ(f.getComponent<Animator>()->isInState("Dash"), player);
    // Eight more frames add 0.16 s, enough to pass the event at 0.1 s but not the end of the 0.5 s
    // clip. The boost has come exactly once, taking 10 to 16.
    run.frames(8);
    EXPECT_EQ(fish.speed, player ? 16.0f : 10.0f);
    EXPECT_EQ(run.count("Fish"), 1) << "the sensing area itself never strikes";
}

INSTANTIATE_TEST_SUITE_P(Rammer, RammerSensingArea, ::testing::Values("Player", "Protected"),
                         [](const auto& i) { return caseName(i.param); });

// The names in the file must match the described ones exactly, including Namers and effectdeadfugu
// for Fugu_Move. The damage values 3, 5 and 6 differ from the defaults 2, 1 and 1, so a field that
// was not read cannot pass.
TEST(RammerFields, LoadUnderTheirDesignerNames) {
    testing_support::ScratchAssets assets;
    assets.write("scenes/Hazards.json", R"({ "objects": [
      { "name": "Fish", "components": [
          { "type": "Fish_speed", "speed": 4, "effectBoom": "shell", "Namer": "FishSplat", "damage": 3 } ],
        "children": [ { "name": "Sense", "components": [ { "type": "Trigger_speed" } ] } ] },
      { "name": "Mine", "components": [
          { "type": "Gren", "speed": 2, "Namer": "MineBlast", "effectBoom": "shell", "damage": 5 } ] },
      { "name": "Puffer", "components": [
          { "type": "Fugu_Move", "speed": 1.5, "Namers": "FuguPop", "effectdeadfugu": "shell", "damage": 6 } ] },
      { "name": "Plain", "components": [ { "type": "Gren" } ] }
    ] })");
    RunWorld run(assets.options());
    run.world.loadSceneFile(assets.options().assetsRoot / "scenes/Hazards.json", "Hazards");

    auto* fish = run.world.findByName("Fish")->getComponent<Fish_speed>();
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->speed, 4.0f);
    EXPECT_EQ(fish->Namer, "FishSplat");
    EXPECT_EQ(fish->damage, 3);
    EXPECT_NE(fish->effectBoom.get(), nullptr);
    auto* mine = run.world.findByName("Mine")->getComponent<Gren>();
    EXPECT_EQ(mine->speed, 2.0f);
    EXPECT_EQ(mine->Namer, "MineBlast");
    EXPECT_EQ(mine->damage, 5);
    EXPECT_NE(mine->effectBoom.get(), nullptr);
    auto* puffer = run.world.findByName("Puffer")->getComponent<Fugu_Move>();
    EXPECT_EQ(puffer->speed, 1.5f);
    EXPECT_EQ(puffer->Namers, "FuguPop");
    EXPECT_EQ(puffer->damage, 6);
    EXPECT_NE(puffer->effectdeadfugu.get(), nullptr);
    EXPECT_EQ(run.world.findByName("Plain")->getComponent<Gren>()->damage, 1) << "the mine's default";
    EXPECT_EQ(Fish_speed().damage, 2);
    EXPECT_EQ(Fugu_Move().damage, 1);
    EXPECT_NE(run.world.findByName("Fish")->findPath("Sense")->getComponent<Trigger_speed>(), nullptr);
    // The clip's event names the method as text, so this fails if BoostSpeed is renamed or no
    // longer described.
    EXPECT_EQ(run.world.findByName("Fish")->callMethod("BoostSpeed"), 1) << "the dash animation's event";
}
