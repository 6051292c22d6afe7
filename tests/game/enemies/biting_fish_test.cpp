// The biting fish, the angler and the shark: which bite they start and when,
// the cooldown, the bite frame, the tag rules and the designer fields.
#include "../support/run_world.hpp"

#include "game/enemies/biting_fish.hpp"
#include "game/run/player.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::caseName;
using testing_support::RunWorld;
using testing_support::ScratchAssets;

namespace {

// On the fish's root: the test controller's bite states call these when they
// are entered, so every fired bite trigger leaves one letter.
class BiteProbe : public Behaviour {
public:
    HADAL_COMPONENT(BiteProbe)
    std::string seen;
    template <class D>
    static void describe(D& d) {
        d.name("BiteProbe");
        d.method("SawFast", &BiteProbe::SawFast);
        d.method("SawSlow", &BiteProbe::SawSlow);
    }
    void SawFast() { seen += 'F'; }
    void SawSlow() { seen += 'S'; }
};

// Rides on the hit effect: what had already happened when it was spawned.
struct Sighting {
    std::size_t soundsBefore;
    int32_t health;
    Vec2 at;
    float rotation;
};

std::vector<Sighting>& sightings() {
    static std::vector<Sighting> s;
    return s;
}

class HitProbe : public Behaviour {
public:
    HADAL_COMPONENT(HitProbe)
    template <class D>
    static void describe(D& d) {
        d.name("HitProbe");
    }
    void onLoad() override {
        auto& audio = static_cast<NullAudioBackend&>(world().audio().backend());
        Player* p = world().findObjectOfType<Player>();
        sightings().push_back({audio.events().size(), p ? p->health : -999, gameObject().position(),
                               gameObject().rotation()});
    }
};

// One kind, with the names its animations must use written out here again.
struct Member {
    const char* name;
    const char* fast;
    const char* slow;
    const char* alert;
    BitingFish& (*body)(GameObject&);
    void (*attackArea)(GameObject&);
    void (*alertArea)(GameObject&);
    const char* attackName;
    const char* alertName;
};
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

template <class Body, class AttackArea, class AlertArea>
Member member(const char* name, const char* fast, const char* slow, const char* alert, const char* attackName,
              const char* alertName) {
    return {name,
            fast,
            slow,
            alert,
            [](GameObject& o) -> BitingFish& { return o.addComponent<Body>(); },
            [](GameObject& o) { o.addComponent<AttackArea>(); },
            [](GameObject& o) { o.addComponent<AlertArea>(); },
            attackName,
            alertName};
}

const Member kMembers[] = {
    member<Fish_kus, Attack, Trigger>("Fish_kus", "AttackSpeed", "Attack", "BoolTrigger", "Attack", "Trigger"),
    member<Angler_skript, Attack_Angler, Trigger_Angler>("Angler_skript", "Angler_attack_speed", "Angler_attack",
                                                         "Attack_bool", "Attack_Angler", "Trigger_Angler"),
    member<Shark_Defold, shark_attack, Trigger_attack_shark>("Shark_Defold", "Shark_attack_speed", "Shark_attak_slow",
                                                             "Shark_bool", "shark_attack", "Trigger_attack_shark"),
};

// Every firing of a bite trigger re-enters its state (an any-state
// transition with a trigger restarts), whose event at 0 tells the probe.
std::string controllerFor(const Member& m) {
    const std::string f = m.fast, s = m.slow, a = m.alert;
    return R"({ "parameters": { ")" + f + R"(": "trigger", ")" + s + R"(": "trigger", ")" + a + R"(": "bool" },
  "entry": "Swim",
  "states": {
    "Swim": { "clip": { "length": 1, "loop": true } },
    "Fast": { "clip": { "length": 1, "loop": true, "events": [ { "time": 0, "method": "SawFast" } ] } },
    "Slow": { "clip": { "length": 1, "loop": true, "events": [ { "time": 0, "method": "SawSlow" } ] } } },
  "transitions": [ { "from": "any", "to": "Fast", "trigger": ")" + f + R"(" },
                   { "from": "any", "to": "Slow", "trigger": ")" + s + R"(" } ] })";
}

constexpr int32_t kStartHealth = 10;
constexpr float kCooldown = 0.09f; // four and a half physics steps: no rounding at the edge

// Where the submarine can be: the fish sits at the origin with a small body;
// its attack area reaches 3 to the left, its alert area 6.
constexpr Vec2 kAtBody{0, 0};
constexpr Vec2 kInReachOnly{-2.5f, 0};
constexpr Vec2 kInAlertOnly{-5, 0};
constexpr Vec2 kAway{0, 30};

class BiteScene {
public:
    explicit BiteScene(const Member& m) : member(m), run(prepared(assets, m)) {
        sightings().clear();
        run.cues({"HitPlayer", "Ykys"});
        run.camera();
        hit = &run.templ("fx/hit", "Hit");
        hit->addComponent<HitProbe>();
    }

    // The submarine: an object with a Player behaviour that stays where it is put.
    Player& submarine(Vec2 at, const std::string& tag = "Player", Vec2 box = {0.5f, 0.5f}) {
        GameObject& o = run.object("Sub", at, tag, box);
        auto& p = o.addComponent<Player>();
        p.health = kStartHealth;
        p.numOfHearts = 20;
        p.HealthVariants.emplace_back(hit);
        sub = &o;
        return p;
    }

    // Something else that swims by: no Player behaviour, any tag.
    GameObject& intruder(Vec2 at, const std::string& tag) { return run.object("Intruder", at, tag); }

    struct Parts {
        bool attack = true;
        bool alert = true;
    };
    BitingFish& fish(float speed, Parts parts, float rotation = 0) {
        auto root = std::make_unique<GameObject>("Fish");
        root->tag = tag::Gear;
        root->local.rotation = rotation;
        root->addComponent<Collider>().size = {0.5f, 0.5f};
        root->addComponent<Rigidbody>();
        root->addComponent<Animator>().controller = "test/biter";
        BitingFish& b = member.body(*root);
        b.speed = speed;
        b.startTimeBtwAttack = kCooldown;
        b.damage = 3;
        probe = &root->addComponent<BiteProbe>();
        auto area = [&](const char* name, float reach, void (*add)(GameObject&)) {
            auto child = std::make_unique<GameObject>(name);
            auto& c = child->addComponent<Collider>();
            c.size = {reach, 0.5f};
            c.offset = {-reach / 2, 0};
            add(*child);
            root->addChild(std::move(child));
        };
        if (parts.attack) area("Reach", 3, member.attackArea);
        if (parts.alert) area("Alert", 6, member.alertArea);
        fishObject = &run.world.addToScene(std::move(root));
        return b;
    }

    // One letter a frame of one physics step: the bite started then, or '.'.
    std::string timeline(int frames) {
        std::string t;
        for (int i = 0; i < frames; ++i) {
            probe->seen.clear();
            run.frames(1);
            t += probe->seen.empty() ? "." : probe->seen;
        }
        return t;
    }

    void moveSub(Vec2 to) { sub->setPosition(to); }
    void bite() { ASSERT_EQ(fishObject->callMethod("OnEnemyAttack"), 1); }
    bool alertOn() const { return fishObject->getComponent<Animator>()->getBool(member.alert); }

    const Member& member;
    ScratchAssets assets;
    RunWorld run;
    GameObject* hit = nullptr;
    GameObject* sub = nullptr;
    GameObject* fishObject = nullptr;
    BiteProbe* probe = nullptr;

private:
    static WorldOptions prepared(const ScratchAssets& assets, const Member& m) {
        assets.write("animations/test/biter.json", controllerFor(m));
        return assets.options();
    }
};

} // namespace

class BitingFishTest : public ::testing::TestWithParam<Member> {};

TEST_P(BitingFishTest, BitesFastFromTenForTheBodyAndTheAttackArea) {
    struct Case {
        const char* name;
        float speed;
        bool throughAttackArea; // else the body's contact
        const char* timeline;
    };
    const Case cases[] = {
        // The body hears its first while-in-contact one step after the contact
        // begins, and bites then: the cooldown starts run out. It fires again
        // every step until a bite frame restarts the cooldown.
        {"body at 9.99", 9.99f, false, ".SSS"},
        {"body at 10", 10, false, ".FFF"},
        // Entering the attack area bites once, at the entry.
        {"attack area at 9.99", 9.99f, true, "S..."},
        {"attack area at 10", 10, true, "F..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BiteScene s(GetParam());
        // Wide enough to keep a fish at 10 in contact with the body all along.
        Player& sub = c.throughAttackArea ? s.submarine(kInReachOnly) : s.submarine(kAtBody, tag::Player, {4, 0.5f});
        s.fish(c.speed, {.attack = c.throughAttackArea, .alert = false});
        EXPECT_EQ(s.timeline(4), c.timeline);
        EXPECT_EQ(sub.health, kStartHealth) << "only the bite frame hurts";
    }
}

TEST_P(BitingFishTest, CooldownRunsDownOnlyInContactAndTheAttackAreaBitesWhateverItShows) {
    BiteScene s(GetParam());
    Player& sub = s.submarine(kAtBody);
    s.fish(0, {});
    EXPECT_EQ(s.timeline(3), "SSS") << "entry, then the body's contact";
    s.bite();
    EXPECT_EQ(sub.health, kStartHealth - 3);
    EXPECT_EQ(s.timeline(3), "...") << "0.09 s left, three steps of it gone";

    s.moveSub(kAway);
    EXPECT_EQ(s.timeline(25), std::string(25, '.')) << "out of contact the cooldown stands";
    s.moveSub(kAtBody);
    EXPECT_EQ(s.timeline(4), "S..S") << "the entry bites at once; the body after the 0.03 s that were left";

    s.bite();
    s.moveSub(kAway);
    s.timeline(2);
    s.moveSub(kInReachOnly);
    EXPECT_EQ(s.timeline(3), "S..") << "a full cooldown does not hold back the attack area";
}

TEST_P(BitingFishTest, BiteFrameHurtsOnlyWhileTheSubmarineIsNearAndAlwaysRestartsTheCooldown) {
    BiteScene s(GetParam());
    Player& sub = s.submarine(kAtBody);
    s.fish(0, {.attack = false, .alert = false}, 30);
    s.timeline(2);
    s.bite();

    ASSERT_EQ(sightings().size(), 1u) << "one hit effect";
    EXPECT_EQ(sightings()[0].soundsBefore, 0u) << "the effect comes first";
    EXPECT_EQ(sightings()[0].health, kStartHealth) << "the health goes last";
    EXPECT_EQ(sightings()[0].at, kAtBody) << "at the fish";
    EXPECT_EQ(sightings()[0].rotation, 0.0f) << "unturned, whatever the fish's rotation";
    const auto& events = s.run.audio().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].voice, s.run.world.findByName("HitPlayer")->getComponent<AudioSource>()->voice());
    EXPECT_EQ(events[1].voice, s.run.world.findByName("Ykys")->getComponent<AudioSource>()->voice());
    EXPECT_EQ(sub.health, kStartHealth - 3);
    s.bite();
    EXPECT_EQ(sub.health, kStartHealth - 6) << "each bite frame takes the damage again";
    s.run.frames(1);
    EXPECT_TRUE(s.run.shaking());
    EXPECT_EQ(s.timeline(5), "....S") << "the cooldown runs out in contact";

    s.moveSub(kAway);
    s.run.frames(30); // the shake is over
    s.bite();
    EXPECT_EQ(sub.health, kStartHealth - 6);
    EXPECT_EQ(s.run.count("Hit"), 2);
    EXPECT_EQ(s.run.plays("HitPlayer") + s.run.plays("Ykys"), 4);
    s.run.frames(1);
    EXPECT_FALSE(s.run.shaking());
    s.moveSub(kAtBody);
    EXPECT_EQ(s.timeline(7), "......S") << "the bite frame that missed still restarted the cooldown";
}

// Under the bubble the submarine is tagged "Protected": no bite starts and
// the cooldown stands, but a fish that already had it near still bites at
// its next bite frame, until the submarine leaves, whatever its tag then.
TEST_P(BitingFishTest, ProtectedSubmarineIsIgnoredYetItsLeavingCounts) {
    BiteScene s(GetParam());
    Player& sub = s.submarine(kAtBody);
    s.fish(0, {});
    s.timeline(2);
    s.bite();
    EXPECT_TRUE(s.alertOn());

    sub.gameObject().tag = tag::Protected;
    EXPECT_EQ(s.timeline(10), "..........");
    s.bite();
    EXPECT_EQ(sub.health, kStartHealth - 6) << "still near from before the bubble";

    s.moveSub(kAway);
    s.run.frames(2);
    s.bite();
    EXPECT_EQ(sub.health, kStartHealth - 6) << "it left under the bubble: no bite from afar";
    EXPECT_EQ(s.run.count("Hit"), 2);
    EXPECT_TRUE(s.alertOn()) << "the alert area hears only \"Player\" leave";

    s.moveSub(kAtBody);
    EXPECT_EQ(s.timeline(10), "..........") << "coming back under the bubble starts nothing";
    s.bite();
    EXPECT_EQ(sub.health, kStartHealth - 6) << "nor makes it near";
    sub.gameObject().tag = tag::Player;
    EXPECT_EQ(s.timeline(6), ".....S") << "the cooldown stood while it was protected";
}

TEST_P(BitingFishTest, AlertBoolFollowsTheSubmarineComingAndGoing) {
    BiteScene s(GetParam());
    Player& sub = s.submarine(kAway);
    s.fish(0, {.attack = true, .alert = true});
    s.run.frames(1);
    EXPECT_FALSE(s.alertOn());
    s.moveSub(kInAlertOnly);
    EXPECT_EQ(s.timeline(2), "..") << "the alert area never bites";
    EXPECT_TRUE(s.alertOn());
    s.moveSub(kAway);
    s.run.frames(1);
    EXPECT_FALSE(s.alertOn());

    sub.gameObject().tag = tag::Protected;
    s.moveSub(kInAlertOnly);
    s.run.frames(2);
    EXPECT_FALSE(s.alertOn());
}

// Another enemy, a bullet, a pickup: whatever their tag, they neither start a
// bite, run the cooldown down, make the submarine near, nor end its nearness.
TEST_P(BitingFishTest, OtherObjectsChangeNothing) {
    for (const char* other : {"Protected", "Gear", "", "player"}) {
        SCOPED_TRACE(caseName(other));
        BiteScene s(GetParam());
        Player& sub = s.submarine(kAway);
        s.fish(0, {});
        GameObject& intruder = s.intruder(kAtBody, other);
        EXPECT_EQ(s.timeline(5), ".....");
        EXPECT_FALSE(s.alertOn());
        s.bite();
        EXPECT_EQ(s.run.plays("HitPlayer"), 0) << "not near";

        s.moveSub(kAtBody);
        EXPECT_EQ(s.timeline(7), "S.....S") << "the cooldown ran down once a step, as with the submarine alone";
        intruder.setPosition(kAway);
        s.run.frames(1);
        EXPECT_TRUE(s.alertOn());
        s.bite();
        EXPECT_EQ(sub.health, kStartHealth - 3) << "its leaving did not end the submarine's nearness";
    }
}

INSTANTIATE_TEST_SUITE_P(Biter, BitingFishTest, ::testing::ValuesIn(kMembers), testing_support::ByName());

TEST(BitingFishLookups, WithoutASubmarineTheBiteFramePlaysItsSoundsAndStillRestarts) {
    BiteScene s(kMembers[0]);
    GameObject& decoy = s.intruder(kAtBody, tag::Player); // tagged so, but no Player anywhere
    s.fish(0, {.attack = false, .alert = false});
    EXPECT_EQ(s.timeline(2), ".S");
    s.bite();
    EXPECT_EQ(s.run.count("Hit"), 0);
    EXPECT_EQ(s.run.plays("HitPlayer"), 1);
    EXPECT_EQ(s.run.plays("Ykys"), 1);
    EXPECT_EQ(s.timeline(6), ".....S");
    (void)decoy;
}

TEST(BitingFishFields, LoadUnderTheirDesignerNames) {
    ScratchAssets assets;
    std::string objects;
    for (const Member& m : kMembers) {
        if (!objects.empty()) objects += ",";
        objects += std::string(R"({ "name": ")") + m.name + R"(", "components": [ { "type": ")" + m.name +
                   R"(", "speed": 7.5, "startTimeBtwAttack": 1.25, "damage": 2 } ], "children": [
                     { "name": "Reach", "components": [ { "type": ")" + m.attackName + R"(" } ] },
                     { "name": "Alert", "components": [ { "type": ")" + m.alertName + R"(" } ] } ] },
                   { "name": "Plain)" + m.name + R"(", "components": [ { "type": ")" + m.name + R"(" } ] })";
    }
    assets.write("scenes/Biters.json", R"({ "objects": [)" + objects + "] }");
    RunWorld run(assets.options());
    run.world.loadSceneFile(assets.options().assetsRoot / "scenes/Biters.json", "Biters");
    for (const LogLine& line : run.world.log().captured()) EXPECT_EQ(line.level, LogLevel::Plain) << line.text;

    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        GameObject* root = run.world.findByName(m.name);
        ASSERT_NE(root, nullptr);
        auto* body = root->getComponent<BitingFish>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->type().name, std::string(m.name));
        EXPECT_EQ(body->speed, 7.5f);
        EXPECT_EQ(body->startTimeBtwAttack, 1.25f);
        EXPECT_EQ(body->damage, 2);
        EXPECT_EQ(root->callMethod("OnEnemyAttack"), 1) << "the bite animations' event";
        EXPECT_EQ(root->findPath("Reach")->components().at(0)->type().name, std::string(m.attackName));
        EXPECT_EQ(root->findPath("Alert")->components().at(0)->type().name, std::string(m.alertName));
        EXPECT_EQ(run.world.findByName(std::string("Plain") + m.name)->getComponent<BitingFish>()->damage, 0)
            << "no damage unless the template sets it";
    }
}
