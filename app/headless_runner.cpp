/*
 * Steps a world through a bounded number of frames, then reads the end state from the scene's
 * objects into a RunSummary that printSummary writes as text. The parts are looked up by component
 * type after the last frame. The has flags tell a scene that lacks a component from one whose
 * value is 0, and printSummary leaves out the lines whose flag is off.
 */
#include "app/headless_runner.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "app/shop_visit.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/wallet.hpp"
#include "game/run/money_meneger.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"

#include <fmt/format.h>

#include <ostream>

namespace hadal {

RunSummary runHeadless(engine::World& world, int frames, const std::function<void()>& beforeFrame,
                       const std::function<bool()>& until) {
    RunSummary s;
    // Both stop conditions are tested before a frame begins, so a world that has already asked to
    // quit runs none. If until turns true after the third frame, the hook is not called again and
    // frames is 3.
    for (int i = 0; i < frames && !world.quitRequested(); ++i) {
        if (until && until()) break;
        if (beforeFrame) beforeFrame();
        world.frame(kHeadlessFrame);
        ++s.frames;
    }
    s.simulatedSeconds = world.clock().time();
    s.liveObjects = world.liveObjectCount();
    // Read after the loop, so a run that switched scenes reports the one it ended in.
    s.scene = world.scene().name;
    if (auto* score = world.findObjectOfType<game::ScoreMeneger>()) {
        s.hasScore = true;
        s.score = score->score;
    }
    if (auto* money = world.findObjectOfType<game::MoneyMeneger>()) {
        s.hasCoins = true;
        s.coins = money->TemporaryCoin;
    }
    if (auto* player = world.findObjectOfType<game::Player>()) {
        s.hasHealth = true;
        s.health = player->health;
        s.hearts = player->numOfHearts;
    }
    if (auto* wallet = world.findObjectOfType<game::Money>()) {
        s.hasWallet = true;
        s.wallet = wallet->money;
    }
    if (const std::optional<ShopView> shop = lookAtShop(world)) {
        s.hasCatalogue = true;
        // Turns flags into entry indexes: bought flags 1, 0, 1 become the list 0, 2.
        for (std::size_t i = 0; i < shop->bought.size(); ++i)
            if (shop->bought[i]) s.bought.push_back(static_cast<int>(i));
    }
    if (auto* selection = world.findObjectOfType<game::SceneActiveButton>()) {
        s.hasSelection = true;
        // The loop ends at the first element equal to 1, so Active 0, 1, 1 gives 1. With no such
        // element selected keeps its -1, printed as "none".
        for (std::size_t i = 0; i < selection->Active.size() && s.selected < 0; ++i)
            if (selection->Active[i] == 1) s.selected = static_cast<int>(i);
    }
    // Start counts come from the null backend alone. With another backend the cast gives null,
    // played stays empty and the summary prints "nothing".
    if (auto* null = dynamic_cast<engine::NullAudioBackend*>(&world.audio().backend()))
        for (const auto& c : null->started()) s.played.emplace_back(c.clip, static_cast<int>(c.times));
    return s;
}

void printSummary(std::ostream& out, const RunSummary& s) {
    out << fmt::format("scene        {}\n", s.scene);
    out << fmt::format("frames       {} ({:.2f} s of game time)\n", s.frames, s.simulatedSeconds);
    out << fmt::format("live objects {}\n", s.liveObjects);
    if (s.hasScore) out << fmt::format("score        {}\n", s.score);
    if (s.hasCoins) out << fmt::format("coins        {}\n", s.coins);
    if (s.hasHealth) out << fmt::format("health       {} of {} hearts\n", s.health, s.hearts);
    if (s.hasWallet) out << fmt::format("wallet       {}\n", s.wallet);
    if (s.hasCatalogue) {
        std::string list;
        // The still empty list marks the first element, which gets no comma: 0 and 2 print as "0,
        // 2".
        for (int i : s.bought) list += fmt::format("{}{}", list.empty() ? "" : ", ", i);
        out << fmt::format("bought       {}\n", list.empty() ? "none" : list);
    }
    if (s.hasSelection)
        out << fmt::format("selected     {}\n", s.selected < 0 ? std::string("none") : std::to_string(s.selected));
    if (s.played.empty()) {
        out << "played       nothing\n";
    } else {
        std::string line;
        for (const auto& [name, n] : s.played) line += fmt::format("{}{} x{}", line.empty() ? "" : ", ", name, n);
        out << fmt::format("played       {}\n", line);
    }
}

} // namespace hadal
