// The continue offer on the game-over panel: the draining image, the advert
// request and the one revive per run.
#include "../support/run_world.hpp"

#include "engine/services/ads_service.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/arsenal/destroy_all.hpp"
#include "game/core/cues.hpp"
#include "game/run/continue_offer.hpp"
#include "game/run/pause.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using namespace game;

namespace {

using testing_support::inactive;

// The panel holds the ring with the ImageTimer and the offer it shows; the
// field holds two live shootable mines, a sleeping one and a coin.
class ContinueOffer : public ::testing::Test {
protected:
    // Settings, objects and references are all in place before the single frame at the end. The
    // panel is inactive during that frame, so the timer inside it has not begun to work when a
    // test starts.
    ContinueOffer() : world(run.world) {
        BuildSettings build = world.scenes().settings();
        build.adsGameId = "7654321";
        world.scenes().setSettings(build);
        run.cue(cue::Clik);

        pauseMenu = &inactive(world, "PauseMenu");
        music = &world.createObject("AudioMenegerr");
        death = &inactive(world, "Death");
        // The ring carries the timer and is a child of the panel, so it runs only while the panel
        // is shown. The offer is its sibling, so hiding the offer doesn't stop the timer.
        GameObject& ring = death->addChild(std::make_unique<GameObject>("Ring"));
        ringImage = &ring.addComponent<Image>();
        timer = &ring.addComponent<ImageTimer>();
        offer = &death->addChild(std::make_unique<GameObject>("Offer"));
        offer->setActive(false);
        timer->adventising.reset(offer);
        timer->DeathUI.reset(death);

        GameObject& sub = world.createObject("Player");
        sub.tag = "Player";
        player = &sub.addComponent<Player>();
        player->numOfHearts = 3;
        player->health = 3;
        player->Death.reset(death);
        player->AudioMenegerr.reset(music);

        resume = &world.createObject("Controls").addComponent<Resume>();
        resume->pauseMenuUI.reset(pauseMenu);
        // DestroyAll clears by tag. The mines carry "Gear" and the coin doesn't, which lets a test
        // see that the clearing is selective.
        world.createObject("Cleaner").addComponent<DestroyAll>().nameTag = "Gear";

        run.object("MineA", {3, 0}, "Gear");
        run.object("MineB", {5, 1}, "Gear");
        sleeper = &run.object("Sleeper", {7, 0}, "Gear");
        sleeper->setActive(false);
        run.object("Coin", {4, 0});
        frames(1);
    }

    void frames(int n) { run.frames(n, 0.02f); }
    // What the end of the submarine's death animation leaves.
    void gameOver() {
        // 5 differs from both the starting 3 and the 2 found after a continue, so a check on
        // health can't pass on a leftover value.
        player->health = 5;
        death->setActive(true);
        music->setActive(false);
        world.clock().timeScale = 0;
    }
    // Counts plain lines whose whole text matches; a true comparison adds 1.
    int logged(const std::string& text) const {
        int n = 0;
        for (const LogLine& l : world.log().captured()) n += l.level == LogLevel::Plain && l.text == text;
        return n;
    }

    // Must stay declared before world, which is a reference into it: members are initialized in
    // declaration order.
    testing_support::RunWorld run;
    World& world;
    GameObject* pauseMenu = nullptr;
    GameObject* music = nullptr;
    GameObject* death = nullptr;
    GameObject* offer = nullptr;
    GameObject* sleeper = nullptr;
    Image* ringImage = nullptr;
    ImageTimer* timer = nullptr;
    Player* player = nullptr;
    Resume* resume = nullptr;
};

TEST_F(ContinueOffer, DrainsAFixedShareEveryFrameAndHidesAfterTwoThousandFrames) {
    gameOver();
    frames(1);
    EXPECT_TRUE(offer->live()) << "shown with the panel";
    // The share is 0.0005 a frame, so a full ring lasts 1 / 0.0005 = 2000 frames, however long
    // each frame is.
    EXPECT_EQ(ringImage->fillAmount(), 1.0f - 0.0005f) << "drains at time scale 0, per frame";

    // 1 + 1998 = 1999 frames leave about 0.0005 of the ring, so the offer is still up. The next
    // frame brings the fill to exactly 0, with no rounding remainder left to keep the offer alive.
    frames(1998);
    EXPECT_TRUE(offer->live());
    EXPECT_GT(ringImage->fillAmount(), 0.0f);
    frames(1);
    EXPECT_EQ(ringImage->fillAmount(), 0.0f) << "empty after 2000 frames";
    EXPECT_FALSE(offer->live());

    frames(30);
    EXPECT_FALSE(offer->live()) << "an empty offer stays hidden";
    EXPECT_TRUE(death->live()) << "the panel stays";
    EXPECT_EQ(world.clock().timeScale, 0.0f);
}

TEST_F(ContinueOffer, TheAdvertServiceStartsAtTheFirstGameOverWithTheBuildsGameId) {
    // The fixture's frame and these five pass with the panel inactive, so the service must not
    // have been started by the scene merely loading.
    frames(5);
    EXPECT_FALSE(world.ads().isInitialized()) << "the offer's panel is not shown yet";
    gameOver();
    frames(1);
    EXPECT_TRUE(world.ads().isInitialized());
    EXPECT_EQ(world.ads().gameId(), "7654321");
    EXPECT_FALSE(world.ads().testMode());
}

TEST_F(ContinueOffer, WatchingTheAdvertRevivesIntoAPausedRun) {
    gameOver();
    // 100 frames drain 0.05 of the ring, so the press comes while the offer is still open.
    frames(100);
    timer->ShowAdsVideoButtonClick();

    // No frame runs between the press and these checks, so reviving, clearing the field and
    // pausing all happen inside the button's call.
    EXPECT_TRUE(world.ads().showing());
    EXPECT_EQ(world.ads().placement(), "Rewarded_Android");
    EXPECT_EQ(player->health, 2);
    EXPECT_TRUE(timer->continueUsed());
    EXPECT_FALSE(death->live());
    EXPECT_FALSE(offer->live());
    EXPECT_EQ(world.findByName("MineA"), nullptr) << "the field is cleared";
    EXPECT_EQ(world.findByName("MineB"), nullptr);
    EXPECT_NE(world.findByName("Coin"), nullptr) << "only the configured tag goes";
    EXPECT_TRUE(music->live());
    EXPECT_TRUE(resume->GameIsPaused);
    EXPECT_TRUE(pauseMenu->live());
    EXPECT_EQ(world.clock().timeScale, 0.0f) << "play resumes only from the pause menu";
    EXPECT_EQ(run.plays(cue::Clik), 1);

    frames(10);
    EXPECT_EQ(player->health, 2);
    EXPECT_EQ(world.clock().timeScale, 0.0f) << "the advert's end does not resume the run";
    // MengerPause toggles. The continue left the run paused, so this call resumes it.
    resume->MengerPause();
    EXPECT_EQ(world.clock().timeScale, 1.0f);

    // The mine is switched on before the lookup, so the check doesn't depend on whether inactive
    // objects can be found by name.
    sleeper->setActive(true);
    EXPECT_NE(world.findByName("Sleeper"), nullptr) << "a mine that was inactive at the clearing stays";
}

TEST_F(ContinueOffer, OnlyOneContinuePerRun) {
    gameOver();
    frames(10);
    // The first continue is used up through the other button, so the limit is shown to cover both
    // ways in. The pause it leaves is lifted next, so that the second game over starts from a
    // running game.
    timer->AdventisingButtonClick();
    resume->MengerPause();
    frames(10);
    const float fill = ringImage->fillAmount();

    gameOver(); // the second game over of the run
    frames(50);
    EXPECT_TRUE(death->live());
    EXPECT_FALSE(offer->live()) << "no offer the second time";
    EXPECT_EQ(ringImage->fillAmount(), fill) << "nothing drains any more";

    // gameOver() set health to 5, and a second revive would bring it to 2. Holding on to the value
    // shows that neither button changes anything.
    const int32_t health = player->health;
    timer->ShowAdsVideoButtonClick();
    timer->AdventisingButtonClick();
    EXPECT_FALSE(world.ads().showing()) << "no advert for a continue that is used";
    EXPECT_EQ(player->health, health);
    EXPECT_TRUE(death->live());
    EXPECT_FALSE(resume->GameIsPaused);
    EXPECT_EQ(world.clock().timeScale, 0.0f);
}

TEST_F(ContinueOffer, AfterAContinueTheSecondGameOverShowsItsOwnScore) {
    GameObject& label = death->addChild(std::make_unique<GameObject>("Score"));
    auto& restart = death->addComponent<Restart>();
    restart.score.reset(&label.addComponent<Text>());
    restart.sm.reset(&world.createObject("ScoreArea").addComponent<ScoreMeneger>());
    restart.Death.reset(death);
    ScoreMeneger& sm = *restart.sm;
    // The player and the panel share one counter, so the score set below is the one the panel
    // reads.
    player->sm.reset(&sm);

    sm.score = 120;
    player->health = 0;
    // Here the game over goes through the player's own method at health 0, not through the
    // fixture's shortcut, so the panel is opened the way the run opens it.
    player->NewGameOver();
    frames(10);
    EXPECT_EQ(restart.score->text, "120");
    timer->ShowAdsVideoButtonClick();
    resume->MengerPause(); // the resume button of the pause menu the continue opened
    frames(10);

    // The label still holds "120" from the first game over. A panel that filled in its score only
    // once would go on showing it.
    sm.score = 310;
    player->health = 0;
    player->NewGameOver();
    frames(1);
    EXPECT_TRUE(death->live());
    EXPECT_FALSE(offer->live()) << "no second continue";
    EXPECT_EQ(restart.score->text, "310");
}

TEST_F(ContinueOffer, AnAdvertNotReadyOnlyLogsAndTheOfferDrainsOn) {
    world.ads().setAvailable(false);
    gameOver();
    frames(10);
    // Taken just before the press, so that the lower fill one frame later shows that the refused
    // advert neither stopped the timer nor refilled the ring.
    const float fill = ringImage->fillAmount();
    timer->ShowAdsVideoButtonClick();
    EXPECT_EQ(logged("Advertiment not ready"), 1);
    EXPECT_FALSE(timer->continueUsed());
    EXPECT_TRUE(death->live());
    EXPECT_FALSE(music->live());
    EXPECT_NE(world.findByName("MineA"), nullptr);
    EXPECT_FALSE(resume->GameIsPaused);
    EXPECT_EQ(run.plays(cue::Clik), 0);

    frames(1);
    EXPECT_TRUE(offer->live());
    EXPECT_LT(ringImage->fillAmount(), fill);

    // The button can be pressed again once a video is ready.
    world.ads().setAvailable(true);
    timer->ShowAdsVideoButtonClick();
    // The count stays at 1 from the first press, so this second press went through without logging
    // a refusal.
    EXPECT_EQ(logged("Advertiment not ready"), 1);
    EXPECT_TRUE(timer->continueUsed());
    EXPECT_EQ(player->health, 2);
}

} // namespace
