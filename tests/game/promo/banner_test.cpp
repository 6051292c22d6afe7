// The promotion banner: which code piece each score band reveals (in a run
// whose score rises, and one band at a time), that nothing is ever hidden by
// it, the follow button opening exactly the configured page, and the faults of
// a scene with a reference missing, said once and survived.
#include "../../support/case_name.hpp"
#include "../support/run_world.hpp"

#include "engine/services/scene_manager.hpp"
#include "engine/services/url_opener.hpp"
#include "game/promo/banner.hpp"
#include "game/run/score_meneger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::inactive;

namespace {

// Which of the four pieces are switched on, named in the banner's slot order.
struct Shown {
    bool one, two, free, fourth;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{one " << s.one << ", two " << s.two << ", free " << s.free << ", fourth " << s.fourth << "}";
}

class BannerScene : public ::testing::Test {
public:
    // The score counter (unless left out), four pieces off as in the scene, and the banner.
    void build(bool withScore = true, bool setTwo = true) {
        if (withScore) score = &world.createObject("ScoreArea").addComponent<ScoreMeneger>();
        one = &inactive(world, "One");
        two = &inactive(world, "Two");
        third = &inactive(world, "Free");
        fourth = &inactive(world, "Fourth");
        banner = &world.createObject("Promo").addComponent<Banner>();
        banner->_codeOne.reset(one);
        if (setTwo) banner->_twoCode.reset(two);
        banner->_freeCode.reset(third);
        banner->_fouthCode.reset(fourth);
    }
    Shown shown() const { return {one->activeSelf(), two->activeSelf(), third->activeSelf(), fourth->activeSelf()}; }
    int lines(const std::string& fragment) { return world.log().count(fragment); }

    testing_support::RunWorld run;
    World& world = run.world;
    ScoreMeneger* score = nullptr;
    GameObject *one = nullptr, *two = nullptr, *third = nullptr, *fourth = nullptr;
    Banner* banner = nullptr;
};

struct Step {
    int32_t score;
    Shown after; // once a frame has run at this score
};

// A run: the score only climbs, past each band's edges.
const Step kRun[] = {
    {0, {false, false, true, false}},     {200, {false, false, true, false}},  {201, {false, true, true, false}},
    {1000, {false, true, true, false}},   {1001, {true, true, true, false}},   {2000, {true, true, true, false}},
    {2001, {true, true, true, true}},     {10000, {true, true, true, true}},   {10001, {true, true, true, true}},
};

TEST_F(BannerScene, ARisingScoreRevealsThePiecesBandByBandAndKeepsThemShown) {
    build();
    for (const Step& s : kRun) {
        score->score = s.score;
        run.frames(1);
        EXPECT_EQ(shown(), s.after) << "after a frame at " << s.score;
    }
}

struct BandCase {
    const char* name;
    int32_t score;
    Shown only;
};
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

// A scene that starts at a score reveals that band's piece alone.
const BandCase kBands[] = {
    {"0 the third slot", 0, {false, false, true, false}},
    {"200 still the third", 200, {false, false, true, false}},
    {"201 the second", 201, {false, true, false, false}},
    {"1000 still the second", 1000, {false, true, false, false}},
    {"1001 the first", 1001, {true, false, false, false}},
    {"2000 still the first", 2000, {true, false, false, false}},
    {"2001 the fourth", 2001, {false, false, false, true}},
    {"10000 still the fourth", 10000, {false, false, false, true}},
    {"10001 none", 10001, {false, false, false, false}},
};

class BannerBand : public BannerScene, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BannerBand, RevealsExactlyTheBandsPiece) {
    build();
    score->score = GetParam().score;
    run.frames(3);
    EXPECT_EQ(shown(), GetParam().only);
}

INSTANTIATE_TEST_SUITE_P(Banner, BannerBand, ::testing::ValuesIn(kBands), testing_support::ByName());

TEST_F(BannerScene, NeverSwitchesAPieceOff) {
    build();
    for (GameObject* piece : {one, two, third, fourth}) piece->setActive(true); // shown by the scene itself
    for (int32_t s : {0, 500, 1500, 5000, 10001, 20000}) {
        score->score = s;
        run.frames(2);
        EXPECT_EQ(shown(), (Shown{true, true, true, true})) << "at " << s;
    }
}

TEST_F(BannerScene, WithNoScoreCounterNothingShowsAndItIsSaidOnce) {
    build(false);
    run.frames(10);
    EXPECT_EQ(shown(), (Shown{false, false, false, false}));
    EXPECT_EQ(lines("Banner on 'Promo': scoremeneger finds no ScoreMeneger"), 1);
}

TEST_F(BannerScene, AMissingPieceIsSaidOnceAndTheOthersStillShow) {
    build(true, false);
    score->score = 500;
    run.frames(10);
    EXPECT_EQ(lines("Banner on 'Promo': _twoCode is not set"), 1);
    score->score = 1500;
    run.frames(1);
    EXPECT_EQ(shown(), (Shown{true, false, false, false})) << "the first piece, at 1500";

    // A piece removed from the scene reads as none: said once too, no crash.
    world.remove(*fourth);
    run.frames(1);
    score->score = 3000;
    run.frames(5);
    EXPECT_EQ(lines("Banner on 'Promo': _fouthCode is not set"), 1);
}

// --- the follow button ---------------------------------------------------------

struct FollowCase {
    const char* name;
    const char* address;                 // build.json's promoProfileUrl
    std::vector<std::string> launched;   // what the opener starts on one press ({} for nothing)
    const char* said;                    // a fragment of the log line, or ""
    int times;                           // how often it is said for two presses
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

const FollowCase kFollow[] = {
    {"an https page is opened as it is", "https://example.org/hadal?from=game&lang=ru",
     {"xdg-open", "https://example.org/hadal?from=game&lang=ru"}, "", 0},
    {"an http page too", "http://example.org/Hadal", {"xdg-open", "http://example.org/Hadal"}, "", 0},
    {"a script address is refused", "javascript:alert(1)", {}, "Refused to open 'javascript:alert(1)'", 2},
    {"a file address is refused", "file:///etc/passwd", {}, "Refused to open 'file:///etc/passwd'", 2},
    // A press is the player's, so each refusal is said; a missing setting is a fault of the build, said once.
    {"no address opens nothing", "", {}, "build.json has no promoProfileUrl", 1},
};

class BannerFollow : public BannerScene, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(BannerFollow, OpensExactlyTheConfiguredPageThroughTheOpener) {
    const FollowCase& c = GetParam();
    BuildSettings settings = world.scenes().settings();
    settings.promoProfileUrl = c.address;
    world.scenes().setSettings(settings);
    std::vector<std::vector<std::string>> launches;
    world.urls().setLauncher([&](const std::vector<std::string>& argv) {
        launches.push_back(argv);
        return true;
    });
    run.cue("Clik");
    build();
    run.frames(1);

    banner->InstagramButtonClick();
    banner->InstagramButtonClick();
    const std::vector<std::vector<std::string>> expected =
        c.launched.empty() ? std::vector<std::vector<std::string>>{} : std::vector{c.launched, c.launched};
    EXPECT_EQ(launches, expected) << "one launch a press, with the address as one argument";
    EXPECT_EQ(run.plays("Clik"), 2) << "each press clicks, as the game's other buttons do";
    if (*c.said) {
        EXPECT_EQ(lines(c.said), c.times) << c.said;
    }
}

INSTANTIATE_TEST_SUITE_P(Banner, BannerFollow, ::testing::ValuesIn(kFollow), testing_support::ByName());

} // namespace
