// The boss theme: it takes the music over from the run's theme once the boss
// has entered, gives it back when the boss is gone, goes off and on with the
// run's music, follows its mute, and does nothing harmful with a reference
// missing; and the shipped game scene wires it so.
#include "../support/run_world.hpp"

#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"
#include "game/boss/boss_brain.hpp"
#include "game/boss/boss_health.hpp"
#include "game/boss/boss_theme.hpp"
#include "game/core/settings_keys.hpp"
#include "game/menus/sound_switch.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;
using testing_support::RunWorld;

namespace {

constexpr float kRunVolume = 0.7f;
constexpr float kThemeVolume = 0.6f;
constexpr float kFrame = 0.02f;
constexpr int kFadeFrames = 25; // fadeSeconds 0.5 at 0.02 s a frame

// Which references the scene leaves out.
struct Omit {
    bool runTheme = false;
    bool boss = false;
    bool brain = false;
    bool themeSource = false;
};

// The game scene's music as it is laid out: the run's theme on "AudioMenegerr",
// the boss theme on a child of it; the boss off until its warning, and the score.
class BossMusic {
public:
    explicit BossMusic(Omit omit = {}) {
        score = &run.world.createObject("Score").addComponent<ScoreMeneger>();
        score->score = 1990;

        auto off = std::make_unique<GameObject>("Boss");
        off->setActive(false);
        if (!omit.brain) brain = &off->addComponent<Megolodn_Mein_Skript>();
        boss = &run.world.addToScene(std::move(off));

        auto music = std::make_unique<GameObject>("AudioMenegerr");
        runSource = &music->addComponent<AudioSource>();
        runSource->clip = "blip";
        runSource->setVolume(kRunVolume);
        runSource->loop = true;
        runSource->playOnLoad = true;
        auto& child = music->addChild(std::make_unique<GameObject>("BossTheme"));
        if (!omit.themeSource) {
            themeSource = &child.addComponent<AudioSource>();
            themeSource->clip = "blip";
            themeSource->setVolume(kThemeVolume);
            themeSource->loop = true;
        }
        theme = &child.addComponent<BossTheme>();
        theme->fadeSeconds = 0.5f;
        if (!omit.runTheme) theme->runTheme.reset(runSource);
        if (!omit.boss) theme->boss.reset(boss);
        musicObject = &run.world.addToScene(std::move(music));
        run.frames(2, kFrame);
    }

    // Switched on at the warning, then past 2000: the entrance.
    void enter() {
        boss->setActive(true);
        run.frames(1, kFrame);
        score->score = 2000;
        run.frames(1, kFrame);
        ASSERT_TRUE(brain && brain->hasEntered());
    }

    bool runHeard() { return !run.audio().playingClip(runSource->voice()).empty() && runVolume() > 0; }
    bool themeHeard() { return themeSource && !run.audio().playingClip(themeSource->voice()).empty() && themeVolume() > 0; }
    float runVolume() { return run.audio().volume(runSource->voice()); }
    float themeVolume() { return run.audio().volume(themeSource->voice()); }

    // Only the run's theme, at the scene's volume.
    void expectRunThemeAlone() {
        EXPECT_TRUE(runHeard());
        EXPECT_FLOAT_EQ(runVolume(), kRunVolume);
        EXPECT_FALSE(themeHeard());
    }
    // Only the boss theme, at the scene's volume; the run's source keeps its own volume for later.
    void expectBossThemeAlone() {
        EXPECT_FALSE(runHeard());
        EXPECT_TRUE(themeHeard());
        EXPECT_FLOAT_EQ(themeVolume(), kThemeVolume);
        EXPECT_FLOAT_EQ(runSource->volume(), kRunVolume);
    }

    int errorsNamingTheTheme() {
        int n = 0;
        for (const LogLine& l : run.world.log().captured())
            n += l.level == LogLevel::Error && l.text.find("BossTheme") != std::string::npos;
        return n;
    }

    RunWorld run;
    ScoreMeneger* score = nullptr;
    GameObject* boss = nullptr;
    Megolodn_Mein_Skript* brain = nullptr;
    GameObject* musicObject = nullptr;
    AudioSource* runSource = nullptr;
    AudioSource* themeSource = nullptr;
    BossTheme* theme = nullptr;
};

TEST(BossTheme, TakesTheMusicOverAtTheEntranceAndGivesItBackWhenTheBossIsGone) {
    BossMusic m;
    m.expectRunThemeAlone();

    // Switched on by the warning but not yet entered: still the run's theme.
    m.boss->setActive(true);
    m.run.frames(30, kFrame);
    m.expectRunThemeAlone();

    m.enter();
    m.run.frames(kFadeFrames / 2, kFrame);
    EXPECT_TRUE(m.runHeard() && m.themeHeard()) << "a crossfade, not a cut";
    EXPECT_LT(m.runVolume(), kRunVolume);
    EXPECT_LT(m.themeVolume(), kThemeVolume);
    m.run.frames(kFadeFrames, kFrame);
    m.expectBossThemeAlone();

    // Paused, the boss theme plays on as the run's music does.
    m.run.world.clock().timeScale = 0;
    m.run.frames(kFadeFrames * 2, kFrame);
    m.expectBossThemeAlone();
    m.run.world.clock().timeScale = 1;

    // Removed at its death: the run's theme comes back from its start.
    m.run.audio().clear();
    m.run.world.remove(*m.boss);
    m.run.frames(kFadeFrames + 5, kFrame);
    m.expectRunThemeAlone();
    EXPECT_FLOAT_EQ(m.themeSource->volume(), kThemeVolume);
    EXPECT_EQ(m.run.audio().totalStarted(), 1) << "the run's theme, started again once";
    EXPECT_EQ(m.theme->mix(), 0.0f);
}

// Both sources obey the sound setting: switched off in the middle of the
// crossfade they fall silent, and switched on again they come back where the
// fade has got to, so it still ends with the boss theme at its own volume.
TEST(BossTheme, TheSoundSettingAndTheCrossfadeDoNotUndoEachOther) {
    BossMusic m;
    m.musicObject->addComponent<Audio>();
    m.themeSource->gameObject().addComponent<Audio>();
    m.run.frames(1, kFrame);
    m.enter();
    m.run.frames(kFadeFrames / 2, kFrame);
    m.run.world.store().setString(key::Soundd, "no");
    m.run.frames(1, kFrame);
    EXPECT_FLOAT_EQ(m.runVolume(), 0.0f);
    EXPECT_FLOAT_EQ(m.themeVolume(), 0.0f);
    m.run.world.store().setString(key::Soundd, "yes");
    m.run.frames(1, kFrame);
    EXPECT_GT(m.themeVolume(), 0.0f);
    EXPECT_LT(m.themeVolume(), kThemeVolume) << "still fading in";
    m.run.frames(kFadeFrames, kFrame);
    m.expectBossThemeAlone();
}

TEST(BossTheme, GoesOffWithTheRunsMusicAtGameOverAndComesBackAloneAtTheContinue) {
    BossMusic m;
    m.enter();
    m.run.frames(kFadeFrames / 2, kFrame); // the game over may come mid-fade
    m.musicObject->setActive(false);
    m.run.frames(5, kFrame);
    EXPECT_FALSE(m.runHeard());
    EXPECT_FALSE(m.themeHeard());

    // The run's source starts its theme again as it comes on; the boss theme takes over in the same moment.
    m.musicObject->setActive(true);
    m.expectBossThemeAlone();
    m.run.frames(kFadeFrames, kFrame);
    m.expectBossThemeAlone();
}

TEST(BossTheme, FollowsTheRunThemesMute) {
    BossMusic m;
    m.enter();
    m.run.frames(kFadeFrames + 5, kFrame);
    m.runSource->setMute(true);
    m.run.frames(1, kFrame);
    EXPECT_TRUE(m.themeSource->mute);
    EXPECT_EQ(m.themeVolume(), 0.0f);
    m.runSource->setMute(false);
    m.run.frames(1, kFrame);
    EXPECT_FLOAT_EQ(m.themeVolume(), kThemeVolume);
}

struct MissingCase {
    const char* name;
    Omit omit;
    const char* said; // what the one error line names
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class BossThemeMissing : public testing::TestWithParam<MissingCase> {};

TEST_P(BossThemeMissing, SaysSoOnceAndTheRunsThemePlaysThroughTheFight) {
    const MissingCase& c = GetParam();
    BossMusic m(c.omit);
    if (m.brain) {
        m.enter();
    } else {
        m.boss->setActive(true);
        m.score->score = 2000;
    }
    m.run.frames(kFadeFrames * 2, kFrame);
    m.run.world.remove(*m.boss);
    m.run.frames(kFadeFrames * 2, kFrame);

    EXPECT_EQ(m.errorsNamingTheTheme(), 1);
    EXPECT_TRUE(m.run.world.log().contains(c.said));
    EXPECT_TRUE(m.runHeard());
    EXPECT_FLOAT_EQ(m.runVolume(), kRunVolume);
    EXPECT_FALSE(m.themeHeard());
}

INSTANTIATE_TEST_SUITE_P(BossTheme, BossThemeMissing,
                         testing::Values(MissingCase{"no run theme", {.runTheme = true}, "runTheme is not set"},
                                         MissingCase{"no boss", {.boss = true}, "boss is not set"},
                                         MissingCase{"boss without brain", {.brain = true},
                                                     "boss has no Megolodn_Mein_Skript"},
                                         MissingCase{"no source of its own", {.themeSource = true},
                                                     "no AudioSource on its own object"}),
                         testing_support::ByName{});

// The shipped scene: the boss's entrance brings its theme in, a game over
// silences it with the run's music, and the boss's death gives the run's theme back.
TEST(BossTheme, FollowsTheFightInTheShippedGameScene) {
    hadal::GameWorldSetup setup;
    setup.assetsDir = hadal::defaultAssetsDir();
    setup.captureLog = true;
    auto w = hadal::makeGameWorld(setup);
    w->loadSceneNow(w->scenes().indexOf("Game"));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (auto* p = w->findObjectOfType<game::Player>()) p->health = p->numOfHearts;
            w->frame(hadal::kHeadlessFrame);
        }
    };
    auto& audio = static_cast<NullAudioBackend&>(w->audio().backend());
    GameObject* music = w->findByName("AudioMenegerr");
    GameObject* themeObject = music ? music->findPath("BossTheme") : nullptr;
    ASSERT_NE(themeObject, nullptr) << "the boss theme sits inside the run's music object";
    auto* run = music->getComponent<AudioSource>();
    auto* theme = themeObject->getComponent<AudioSource>();
    ASSERT_TRUE(run && theme);
    auto playing = [&](const AudioSource* s) { return audio.playingClip(s->voice()); };

    frames(60);
    auto* score = w->findObjectOfType<ScoreMeneger>();
    ASSERT_NE(score, nullptr);
    score->score = 1990;
    frames(1);
    auto* brain = w->findObjectOfType<Megolodn_Mein_Skript>();
    ASSERT_NE(brain, nullptr) << "the warning switches the boss on";
    EXPECT_EQ(playing(run), "sounds/music/run_theme.json");
    EXPECT_EQ(playing(theme), "");

    score->score = 2000;
    frames(60 * 2);
    ASSERT_TRUE(brain->hasEntered());
    EXPECT_EQ(playing(run), "");
    EXPECT_EQ(playing(theme), "sounds/music/boss_theme.json");

    w->findObjectOfType<Player>()->NewGameOver();
    EXPECT_EQ(playing(theme), "") << "the game over silences the boss theme too";
    music->setActive(true); // as the continue does
    EXPECT_EQ(playing(run), "");
    EXPECT_EQ(playing(theme), "sounds/music/boss_theme.json");
    w->clock().timeScale = 1;

    auto* health = brain->gameObject().getComponent<Boss_Enemy>();
    ASSERT_NE(health, nullptr);
    Handle<GameObject> boss(&brain->gameObject());
    health->TakeDamage(health->health);
    for (int i = 0; i < 60 * 10 && boss; ++i) frames(1);
    ASSERT_FALSE(boss) << "the death removes the boss";
    frames(60 * 2);
    EXPECT_EQ(playing(run), "sounds/music/run_theme.json");
    EXPECT_EQ(playing(theme), "");
    EXPECT_FALSE(w->log().contains("BossTheme"));
}

} // namespace
