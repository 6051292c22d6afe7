// The shooting rule as the three shooters run it: who sets off the trigger,
// what one shot is, and where a projectile flies.
#include "spawn_probe.hpp"

#include "game/enemies/pirates.hpp"
#include "game/enemies/puffers.hpp"
#include "game/enemies/sharks.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace engine;
using namespace game;
using namespace enemies_test;
using testing_support::RunWorld;
using testing_support::ScratchAssets;

namespace {

// One shooter kind: how to build it and its area, and its trigger and cue.
struct Shooter {
    // Names the case in test output and in the trace of the tag test.
    const char* name;
    // Parameter name written into the controller by controllerFor, so a shooter that sets any
    // other trigger never reaches Aim and fires nothing.
    const char* trigger;
    const char* cue;
    // Adds the shooter behaviour to root and wires its projectile and fire point. The lambdas in
    // the table capture nothing, which is what lets them convert to plain function pointers.
    Behaviour& (*add)(GameObject& root, GameObject& projectile, GameObject& firePoint);
    // Adds the behaviour of the shooting area to a child that already carries its collider.
    void (*addArea)(GameObject& area);
};
// GoogleTest finds PrintTo by argument lookup, so it must stay in the namespace of Shooter.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Shooter& s, std::ostream* os) { *os << s.name; }

// A shooter added here runs through every ShootingRule case and through the tag test. Its cue must
// also be among those ShooterScene creates, or its plays cannot be counted.
const Shooter kShooters[] = {
    {"EnemyFugu", "AttackShoot", "BulDead",
     [](GameObject& o, GameObject& shot, GameObject& fp) -> Behaviour& {
         auto& b = o.addComponent<EnemyFugu>();
         b.bullet.reset(&shot);
         b.FirePoint.reset(&fp);
         return b;
     },
     [](GameObject& a) { a.addComponent<HoTtriggeer>(); }},
    {"PirateShoot", "Trigger_Shoot", "Vustrel",
     [](GameObject& o, GameObject& shot, GameObject& fp) -> Behaviour& {
         auto& b = o.addComponent<PirateShoot>();
         b.bullet.reset(&shot);
         b.FirePoint.reset(&fp);
         return b;
     },
     [](GameObject& a) { a.addComponent<TriggerShootPorat>(); }},
    {"Shoot_Whale_Shark", "Shoot_whake_shark", "BulDead",
     [](GameObject& o, GameObject& shot, GameObject& fp) -> Behaviour& {
         auto& b = o.addComponent<Shoot_Whale_Shark>();
         // Here bullet is a list, unlike the single handle of the other two. With one entry,
         // whichever element is chosen is the probe template.
         b.bullet.emplace_back(&shot);
         b.FirePoint.reset(&fp);
         return b;
     },
     [](GameObject& a) { a.addComponent<Trigger_Shoot_whale_shark>(); }},
};

// A controller that knows only this shooter's trigger: it starts an aim clip
// whose event calls Shoot once, 0.1 s in. Any trigger restarts the aim.
std::string controllerFor(const Shooter& s) {
    // The trigger name is pasted in twice, as the declared parameter and as the condition of the
    // transition to Aim, and the two must match. Shoot is called only by the clip event, so a shot
    // proves the whole path from contact through trigger and state to event.
    const std::string t = s.trigger;
    return R"({ "parameters": { ")" + t + R"(": "trigger" }, "entry": "Swim",
      "states": { "Swim": { "clip": { "length": 1, "loop": true } },
                  "Aim": { "clip": { "length": 0.2, "events": [ { "time": 0.1, "method": "Shoot" } ] } } },
      "transitions": [ { "from": "any", "to": "Aim", "trigger": ")" + t + R"(" },
                       { "from": "Aim", "to": "Swim", "atEnd": true } ] })";
}

constexpr Vec2 kShooterAt{6, 0};

// A standing shooter with a fire point, optionally a shooting area reaching
// back 6 units, and both shooters' cues so a wrong one shows.
class ShooterScene {
public:
    // The run member is built from withController's result, so the controller file is on disk
    // before the world that reads it exists.
    explicit ShooterScene(const Shooter& s, bool area = false, float firePointTurn = 0)
        : run(withController(s)) {
        // The sightings list is one static shared by every test in the process. Without clearing
        // it, sightings()[0] could be a projectile from an earlier scene.
        sightings().clear();
        run.cues({"BulDead", "Vustrel"});
        // The copies note their position, rotation, parent and the sounds so far as they load,
        // which the first test reads back.
        GameObject& shot = probeTemplate(run, "projectiles/test", "Shot", "S");
        auto root = std::make_unique<GameObject>("Shooter");
        root->local.x = kShooterAt.x;
        root->local.y = kShooterAt.y;
        root->addComponent<Collider>().size = {0.5f, 0.5f};
        root->addComponent<Rigidbody>();
        root->addComponent<Animator>().controller = "test/shooter";
        auto fp = std::make_unique<GameObject>("FirePoint");
        // The fourth value is the rotation in degrees. With the shooter at (6, 0) the fire point
        // lies at (5.4, 0.1), clear of the shooter's centre, so a projectile spawned at the wrong
        // object shows up.
        fp->local = {-0.6f, 0.1f, 0, firePointTurn, 1, 1};
        GameObject& firePoint = root->addChild(std::move(fp));
        shooter = &s.add(*root, shot, firePoint);
        if (area) {
            auto a = std::make_unique<GameObject>("Reach");
            auto& c = a->addComponent<Collider>();
            c.size = {6, 1};
            // Centred 3.5 left of the shooter and 6 wide, the area spans x from -0.5 to 5.5. The
            // body begins at 5.75, so a submarine can be inside the area without touching the
            // body.
            c.offset = {-3.5f, 0};
            s.addArea(*a);
            root->addChild(std::move(a));
        }
        // The tree enters the scene only when complete, with fire point, area and handles already
        // set.
        root_ = &run.world.addToScene(std::move(root));
    }

    GameObject& root() { return *root_; }
    int shots() { return run.count("Shot"); }

    // Must stay declared before run: members are built in declaration order, and the initializer
    // of run calls withController, which writes into assets. The reverse order of destruction also
    // keeps the scratch files until the world is gone.
    ScratchAssets assets;
    RunWorld run;
    Behaviour* shooter = nullptr;

private:
    WorldOptions withController(const Shooter& s) {
        assets.write("animations/test/shooter.json", controllerFor(s));
        return assets.options();
    }
    GameObject* root_ = nullptr;
};

} // namespace

class ShootingRule : public ::testing::TestWithParam<Shooter> {};

// There is no area here, so the body contact is the only possible source of the shot. The 15
// frames of 0.02 s make 0.3 s, enough for the event at 0.1 s and the end of the 0.2 s aim clip.
TEST_P(ShootingRule, TheSubmarineTouchingTheBodyFiresOneShotCueFirstAtTheFirePoint) {
    ShooterScene s(GetParam(), false, 30);
    submarine(s.run, "Sub", kShooterAt);
    s.run.frames(15);

    ASSERT_EQ(s.shots(), 1) << "one contact begin, one trigger, one shot";
    EXPECT_EQ(s.run.plays(GetParam().cue), 1);
    // Together with the line above, a sum of 1 means the other shooter's cue stayed silent.
    EXPECT_EQ(s.run.plays("BulDead") + s.run.plays("Vustrel"), 1) << "its own cue only";
    ASSERT_EQ(sightings().size(), 1u);
    const Sighting& shot = sightings()[0];
    // The probe stores how many audio events existed when the copy loaded. A value of 1 means the
    // cue was already recorded; 0 would mean the projectile came first.
    EXPECT_EQ(shot.soundsBefore, 1u) << "the cue comes before the projectile";
    const GameObject* fp = s.root().findPath("FirePoint");
    // The sighting dates from the spawn while the fire point is read now, so this exact comparison
    // relies on the shooter standing still.
    EXPECT_EQ(shot.at, fp->position());
    EXPECT_EQ(shot.rotation, 30.0f) << "with the fire point's rotation";
    EXPECT_TRUE(shot.root) << "no parent: it does not ride with the shooter";
}

// At x = 1 the submarine is within the area's -0.5 to 5.5 and several units from the body, so only
// the area can have set off the trigger.
TEST_P(ShootingRule, TheShootingAreaFiresTheSameTrigger) {
    ShooterScene s(GetParam(), true);
    submarine(s.run, "Sub", {1, 0}); // inside the area, far from the body
    s.run.frames(15);
    EXPECT_EQ(s.shots(), 1);
    EXPECT_EQ(s.run.plays(GetParam().cue), 1);
}

TEST_P(ShootingRule, EveryNewContactBeginFiresAgainAndOnlyThePlayerTagCounts) {
    ShooterScene s(GetParam(), true);
    // The submarine starts inside the area, so its contact begins while it still has the Protected
    // tag.
    Player& sub = submarine(s.run, "Sub", {1, 0}, tag::Protected);
    s.run.frames(15);
    EXPECT_EQ(s.shots(), 0) << "under the bubble";
    sub.gameObject().tag = tag::Player; // the bubble ends inside: no new contact begin
    s.run.frames(15);
    EXPECT_EQ(s.shots(), 0);

    for (int entry = 1; entry <= 2; ++entry) {
        // Leaving to x = -6 for two frames ends the contact, so the return to x = 1 is a new
        // begin. The 15 frames after it let the aim finish before the next round.
        sub.gameObject().setPosition({-6, 0});
        s.run.frames(2);
        sub.gameObject().setPosition({1, 0});
        s.run.frames(15);
        EXPECT_EQ(s.shots(), entry) << "entry " << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(Shooter, ShootingRule, ::testing::ValuesIn(kShooters), testing_support::ByName());

class ShootingRuleOtherTags : public ::testing::TestWithParam<const char*> {};

// The lowercase "player" among the values checks that the tag comparison is case sensitive.
TEST_P(ShootingRuleOtherTags, FireNothingFromBodyOrArea) {
    for (const Shooter& sh : kShooters) {
        SCOPED_TRACE(sh.name);
        ShooterScene s(sh, true);
        submarine(s.run, "Sub", kShooterAt, GetParam()); // touching both at once
        // A second object with the same tag but no Player behaviour, placed in the area, so the
        // area is entered by both kinds.
        s.run.object("Other", {1, 0}, GetParam());
        s.run.frames(20);
        EXPECT_EQ(s.shots(), 0);
        EXPECT_EQ(s.run.plays("BulDead") + s.run.plays("Vustrel"), 0);
        EXPECT_TRUE(s.root().getComponent<Animator>()->isInState("Swim"));
    }
}

INSTANTIATE_TEST_SUITE_P(Shooter, ShootingRuleOtherTags, ::testing::Values("Protected", "Gear", "Untagged", "player"),
                         [](const auto& i) { return testing_support::caseName(i.param); });

TEST(ShootingRuleLookups, WithoutAFirePointOrProjectileOnlyTheCuePlays) {
    RunWorld run;
    run.cues({"BulDead"});
    GameObject& shot = probeTemplate(run, "projectiles/test", "Shot", "S");
    GameObject& o = run.world.createObject("Puffer");
    auto& puffer = o.addComponent<EnemyFugu>();
    // The first call has neither projectile nor fire point, the second has a projectile but still
    // no fire point. Both must play the cue, hence two plays and no copy.
    puffer.Shoot();
    puffer.bullet.reset(&shot);
    puffer.Shoot();
    EXPECT_EQ(run.plays("BulDead"), 2);
    EXPECT_EQ(run.count("Shot"), 0);
    // The object carries the Player tag, so the call is not turned away for its tag and has to
    // cope with the empty Animator handle.
    EXPECT_NO_FATAL_FAILURE(shootOnContact(*run.object("Sub", {0, 0}, tag::Player).getComponent<Collider>(),
                                           Handle<Animator>(), kPufferShot))
        << "a shooter without a controller fires nothing";
}

namespace {

struct Heading {
    const char* name;
    float firePointTurn; // degrees about the view axis
    // A unit vector, which equals the expected displacement because the flight covers exactly one
    // unit.
    Vec2 direction;      // where its projectile goes
};
void PrintTo(const Heading& h, std::ostream* os) { *os << h.name; }

} // namespace

class ProjectileHeading : public ::testing::TestWithParam<Heading> {};

TEST_P(ProjectileHeading, FliesAlongItsFirePointsLeftwardAxis) {
    RunWorld run;
    GameObject& spine = run.templ("projectiles/spine", "Spine");
    spine.addComponent<FuguBullet>().speed = 5;
    GameObject& puffer = run.world.createObject("Puffer");
    puffer.local.x = 4;
    auto& shooter = puffer.addComponent<EnemyFugu>();
    shooter.bullet.reset(&spine);
    // The fire point has no offset from the puffer, so the projectile starts at (4, 0), the point
    // subtracted below.
    auto fp = std::make_unique<GameObject>("FirePoint");
    fp->local.rotation = GetParam().firePointTurn;
    shooter.FirePoint.reset(&puffer.addChild(std::move(fp)));
    run.frames(1);
    shooter.Shoot();
    GameObject* shot = run.world.findByName("Spine");
    ASSERT_NE(shot, nullptr);
    run.frames(10); // 0.2 s at 5: one unit
    const Vec2 moved = shot->position() - Vec2{4, 0};
    // The tolerance absorbs rounding from the sine and cosine and from ten added steps.
    EXPECT_NEAR(moved.x, GetParam().direction.x, 1e-4f);
    EXPECT_NEAR(moved.y, GetParam().direction.y, 1e-4f);
    EXPECT_FLOAT_EQ(puffer.position().x, 4) << "the puffer stands (speed 0)";
}

// For a turn of t degrees the direction is (-cos t, -sin t): 0 gives (-1, 0), 90 gives (0, -1) and
// 45 gives about (-0.707, -0.707).
INSTANTIATE_TEST_SUITE_P(Shooter, ProjectileHeading,
                         ::testing::Values(Heading{"Unturned", 0, {-1, 0}}, Heading{"Turned180", 180, {1, 0}},
                                           Heading{"Turned90", 90, {0, -1}},
                                           Heading{"Turned45", 45, {-std::sqrt(0.5f), -std::sqrt(0.5f)}}),
                         testing_support::ByName());

// Five frames of 0.1 s at speed 7 move it 3.5 units left. The height is compared exactly, since an
// unturned mover must not gain even a rounding error in y.
TEST(MoverHeading, UnturnedMoversStillScrollStraightLeft) {
    RunWorld run;
    GameObject& o = run.world.createObject("Mover");
    o.local.y = 1.5f;
    o.addComponent<Speed_Pirate>().speed = 7;
    run.frames(5, 0.1f);
    EXPECT_FLOAT_EQ(o.position().x, -3.5f);
    EXPECT_EQ(o.position().y, 1.5f);
}
