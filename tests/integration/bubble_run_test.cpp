// The protection bubble in the real game scene: raised by its button's key,
// it keeps hazards from striking the submarine and kills what touches it; it
// drops after its time and the meter brings it back.
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/core/template_library.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/arsenal/game_ui.hpp"
#include "game/arsenal/protect_skill.hpp"
#include "game/core/cues.hpp"
#include "game/core/tags.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace hadal;

namespace {

// GoogleTest builds a new fixture for each test, so every test gets its own world with the same
// seed, and no score, health or meter state carries over.
struct BubbleRun : ::testing::Test {
    BubbleRun() {
        GameWorldSetup s;
        s.assetsDir = defaultAssetsDir();
        s.captureLog = true;
        s.seed = 5;
        world = makeGameWorld(s);
        world->loadSceneNow(world->scenes().indexOf("Game"));
        frames(30);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->frame(kHeadlessFrame);
    }
    // No more waves, and nothing left on the field: only what a test spawns meets the submarine.
    void clearField() {
        if (engine::GameObject* spawner = world->findByName("Spawner")) spawner->setActive(false);
        for (engine::GameObject* g : world->findAllByTag(game::tag::Gear)) world->remove(*g);
        frames();
    }
    // Finds the button by what it calls, not by its object name, and skips one the UI cannot reach
    // at the moment. The result is null when no button qualifies.
    engine::Button* skillButton() {
        for (engine::Button* b : world->findObjectsOfType<engine::Button>())
            for (const auto& binding : b->onClick)
                if (binding.method == "ActiveProtected" && world->ui().reachable(*b)) return b;
        return nullptr;
    }
    // What a player does: the button's key down for a frame, then up.
    void pressSkill() {
        // A fatal assertion leaves only this helper and the calling test goes on, which is why
        // callers check the submarine's tag after a press that should work.
        engine::Button* b = skillButton();
        ASSERT_NE(b, nullptr);
        ASSERT_FALSE(b->keys.empty());
        world->ui().input().keyDown(b->keys.front());
        // The key stays down for one whole frame before its release, so a press costs two frames
        // of game time.
        frames();
        world->ui().input().keyUp(b->keys.front());
        frames();
    }
    // These accessors search the world on each call and dereference the result unchecked, so the
    // object must exist when they are used.
    game::Player& player() { return *world->findObjectOfType<game::Player>(); }
    game::Protect_Skill& skill() { return *world->findObjectOfType<game::Protect_Skill>(); }
    game::GameUi& meter() { return *world->findObjectOfType<game::GameUi>(); }
    int32_t score() { return world->findObjectOfType<game::ScoreMeneger>()->score; }
    // A hazard in the submarine's lane, `ahead` units in front of it.
    engine::Handle<engine::GameObject> spawnAhead(const std::string& templ, float ahead) {
        const engine::Vec2 sub = player().gameObject().position();
        return engine::Handle<engine::GameObject>(
            &world->spawn(world->templates().get(templ), engine::Vec2{sub.x + ahead, sub.y}));
    }
    std::unique_ptr<engine::World> world;
};

// The last two fields are changes from the values read just before the hazard spawns, not totals.
struct HazardCase {
    const char* name;
    const char* templ;
    float ahead;
    bool bubble;
    int32_t healthLost, scoreGained;
};

void PrintTo(const HazardCase& c, std::ostream* os) { *os << c.name; }

// The first two rows differ only in the bubble: the same mine gives 10 points with it and costs
// one health without it.
const HazardCase kHazardCases[] = {
    {"mine against the bubble", "hazards/mine_01", 5, true, 0, 10},
    {"mine against the bare hull", "hazards/mine_01", 5, false, 1, 0},
    {"biting fish against the bubble", "hazards/biting_fish", 6, true, 0, 10},
};

} // namespace

// BubbleRun is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test base.
class BubbleRunHazard : public BubbleRun, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(BubbleRunHazard, TheBubbleKillsWhatWouldStrikeTheSubmarine) {
    const HazardCase& c = GetParam();
    clearField();
    if (c.bubble) {
        pressSkill();
        ASSERT_EQ(player().gameObject().tag, game::tag::Protected);
    }
    // Read after the field is cleared and the bubble is up, so the differences below come from the
    // hazard alone.
    const int32_t health = player().health;
    const int32_t before = score();
    const auto hazard = spawnAhead(c.templ, c.ahead);
    frames(120); // 2 s: it reaches the submarine well inside the bubble's 4 s
    EXPECT_FALSE(hazard) << "gone from the field";
    EXPECT_EQ(player().health, health - c.healthLost);
    EXPECT_EQ(score(), before + c.scoreGained);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique:
// "mine against the bubble" becomes "mine_against_the_bubble".
INSTANTIATE_TEST_SUITE_P(BubbleRun, BubbleRunHazard, ::testing::ValuesIn(kHazardCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

TEST_F(BubbleRun, TheBubbleDropsAfterItsTimeAndTheMeterBringsItBackWithinForty) {
    clearField();
    ASSERT_EQ(skill().point, 1) << "ready at the start of a run";
    ASSERT_NE(world->findByName(game::cue::Stolknovenie), nullptr) << "the strike cue is in the scene";
    pressSkill();
    ASSERT_EQ(player().gameObject().tag, game::tag::Protected);
    int frame = 0;
    // The 600-frame cap, 10 s, makes a bubble that never drops fail the check below instead of
    // hanging the test.
    while (player().gameObject().tag == game::tag::Protected && frame < 600) {
        frames();
        ++frame;
    }
    const float shielded = static_cast<float>(frame) * kHeadlessFrame;
    // The press itself ran two frames that the loop did not count, about 0.03 s, which fits in the
    // tolerance of six frames.
    EXPECT_NEAR(shielded, skill().Timer, 0.1f);

    pressSkill(); // too early: nothing
    EXPECT_EQ(player().gameObject().tag, game::tag::Player);
    std::set<std::string> shown;
    frame = 0;
    while (skill().point != 1 && frame < 60 * 60) {
        frames();
        ++frame;
        // A set keeps each text once however many frames it stays up, so the check below needs no
        // exact timing.
        shown.insert(meter().txtProgress->text);
    }
    const float recharge = static_cast<float>(frame) * kHeadlessFrame;
    EXPECT_GE(recharge, 25.0f);
    EXPECT_LE(recharge, 40.0f);
    EXPECT_TRUE(shown.count("49") && shown.count("25") && shown.count("0")) << "the meter counts down";
    // The loop stops on the skill's point, not on the text, so one more frame runs before the full
    // reading is checked.
    frames();
    EXPECT_EQ(meter().txtProgress->text, "50");
    pressSkill();
    EXPECT_EQ(player().gameObject().tag, game::tag::Protected) << "ready again";
}
