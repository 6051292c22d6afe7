// The shipped run scene's promotion banner, headless: it shows the third
// slot's piece from the first frames and its numbers; F opens build.json's
// page and X closes it, keys no run control takes, and so do taps on them; it sits in the top band,
// right of the score, over no control of the run.
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/services/url_opener.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/promo/banner.hpp"
#include "game/promo/check_banner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hadal;

namespace {

struct PromoScene : ::testing::Test {
    PromoScene() {
        GameWorldSetup s;
        s.assetsDir = defaultAssetsDir();
        s.captureLog = true;
        world = makeGameWorld(s);
        world->urls().setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        world->loadSceneNow(world->scenes().indexOf("Game"));
        frames(30); // the selected submarine's set is on after 0.1 s
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kHeadlessFrame);
    }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* root = nullptr;
        const std::string top = path.substr(0, path.find('/'));
        for (const auto& r : world->scene().roots)
            if (r->name == top) root = r.get();
        EXPECT_NE(root, nullptr) << top;
        engine::GameObject* o = root;
        for (size_t at = path.find('/'); o && at != std::string::npos;) {
            const size_t next = path.find('/', at + 1);
            const std::string name = path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            engine::GameObject* found = nullptr;
            for (const auto& c : o->children())
                if (c->name == name) found = c.get();
            o = found;
            at = next;
        }
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Every button of the scene, live or not, that a key reaches.
    std::vector<std::string> buttonsFor(const std::string& key) {
        std::vector<std::string> out;
        std::vector<engine::GameObject*> todo;
        for (const auto& r : world->scene().roots) todo.push_back(r.get());
        while (!todo.empty()) {
            engine::GameObject* o = todo.back();
            todo.pop_back();
            if (auto* b = o->getComponent<engine::Button>(); b && b->listensToKey(key)) out.push_back(o->path());
            for (const auto& c : o->children()) todo.push_back(c.get());
        }
        return out;
    }
    void press(const std::string& key) {
        world->ui().input().keyDown(key);
        frames(1);
        world->ui().input().keyUp(key);
        frames(1);
    }

    std::unique_ptr<engine::World> world;
    std::vector<std::vector<std::string>> launched;
};

TEST_F(PromoScene, ShowsTheThirdSlotsPieceAndThreeNumbersFromTheStart) {
    EXPECT_TRUE(object("Canvas/Promo/Banner").live());
    const char* pieces[] = {"One", "Two", "Free", "Fourth"};
    for (const char* p : pieces)
        EXPECT_EQ(object(std::string("Canvas/Promo/Banner/Code/") + p).live(), std::string(p) == "Free") << p;
    for (int k = 1; k <= 3; ++k) {
        const std::string& n = object("Canvas/Promo/Banner/Numbers/Number" + std::to_string(k)).getComponent<engine::Text>()->text;
        EXPECT_EQ(n.size(), 3u) << n;
        EXPECT_NE(n, "000") << "drawn, not the scene's placeholder";
    }
}

TEST_F(PromoScene, FollowOpensTheBuildsPageAndCloseHidesTheBannerOnKeysNoRunControlTakes) {
    EXPECT_EQ(buttonsFor("F"), std::vector<std::string>{"Canvas/Promo/Banner/Follow"});
    EXPECT_EQ(buttonsFor("X"), std::vector<std::string>{"Canvas/Promo/Banner/Close"});

    press("F");
    const std::string page = world->scenes().settings().promoProfileUrl;
    ASSERT_FALSE(page.empty()) << "assets/build.json names the page";
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", page}}));

    press("X");
    frames(10);
    EXPECT_FALSE(object("Canvas/Promo/Banner").live());
    EXPECT_TRUE(object("Canvas/Promo").getComponent<game::CheckBanner>()->dismissed());
    EXPECT_FALSE(world->log().contains("Banner on")) << "every reference of the shipped banner is set";
}

TEST_F(PromoScene, ATapOnFollowOrCloseReachesItsButtonNotTheSwipeAreaBelow) {
    auto tap = [this](const std::string& path) {
        const engine::Vec2 at = object(path).getComponent<engine::RectTransform>()->screenRect().center();
        world->ui().input().pointerDown(at);
        frames(1);
        world->ui().input().pointerUp(at);
        frames(2);
    };
    tap("Canvas/Promo/Banner/Follow");
    EXPECT_EQ(launched.size(), 1u);
    // The cross is small; a finger beside it still closes the banner.
    const engine::Rect cross = object("Canvas/Promo/Banner/Close/Icon").getComponent<engine::RectTransform>()->screenRect();
    const engine::Rect area = object("Canvas/Promo/Banner/Close").getComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(area.width, 140);
    EXPECT_GE(area.height, 140);
    const engine::Vec2 beside{cross.center().x - 60, cross.center().y};
    world->ui().input().pointerDown(beside);
    frames(1);
    world->ui().input().pointerUp(beside);
    frames(2);
    EXPECT_FALSE(object("Canvas/Promo/Banner").live());
}

TEST_F(PromoScene, SitsInTheTopBandRightOfTheScoreOverNoControl) {
    const engine::Rect banner = object("Canvas/Promo/Banner").getComponent<engine::RectTransform>()->screenRect();
    const engine::Rect score = object("Canvas/HUD/Score").getComponent<engine::RectTransform>()->screenRect();
    // The lanes fill the middle 70% of the 1080 rows: the top band is 162 rows, a little overlap is allowed.
    EXPECT_GE(banner.y, 1080 - 180) << "it reaches down into the lanes";
    EXPECT_LE(banner.yMax(), 1080);
    // A five-digit score at its size is about 300 wide, centred.
    EXPECT_GE(banner.x, score.center().x + 160) << "it covers a long score";
    for (engine::Button* b : world->findObjectsOfType<engine::Button>()) {
        const std::string path = b->gameObject().path();
        if (path.rfind("Canvas/Promo/", 0) == 0) continue;
        const engine::Rect r = b->gameObject().getComponent<engine::RectTransform>()->screenRect();
        const bool apart = r.x >= banner.xMax() || r.xMax() <= banner.x || r.y >= banner.yMax() || r.yMax() <= banner.y;
        EXPECT_TRUE(apart) << path << " lies under the banner";
    }
    // The boss's health bar shares the top band during the fight.
    engine::GameObject& boss = object("Boss");
    boss.setActive(true);
    frames(1);
    const engine::Rect bar = object("Boss/BarCanvas/Bar").getComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(bar.xMax() <= banner.x || bar.yMax() <= banner.y) << "the boss's bar lies under the banner";
}

} // namespace
