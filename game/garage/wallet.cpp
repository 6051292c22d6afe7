/*
 * Keeps the coin balance in memory, banks a run's coins into it and shows stored numbers on
 * labels. SaveCoint loads the balance into Money at start, redraws it each frame, and on
 * SaveDataMoney adds the coins not yet counted before writing the total. The plain labels read the
 * store directly and do not need a Money object.
 */
#include "game/garage/wallet.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/store/settings_store.hpp"
#include "game/core/settings_keys.hpp"
#include "game/garage/stored_values.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>

namespace game {

namespace {

// Writes the stored integer under `key` (0 when absent or unusable) into the Text on the behaviour's object.
void showStored(engine::Behaviour& self, const char* type, const char* key) {
    engine::World& world = self.world();
    // An absent key shows 0 silently; a float or text also shows 0, but storedInt logs a warning.
    const int32_t value = storedInt(world, key, "the label shows 0").value_or(0);
    if (engine::Text* label = self.gameObject().getComponent<engine::Text>())
        label->text = std::to_string(value);
    else
        world.log().errorf("{} on '{}': no Text on the object; the stored {} is shown nowhere", type,
                           self.gameObject().path(), key);
}

} // namespace

// --- Money -------------------------------------------------------------------

void Money::add(int64_t coins) {
    // The sum is made in 64 bits and then clamped, so 2147483647 plus 10 stays 2147483647 instead
    // of turning negative.
    money = static_cast<int32_t>(std::clamp<int64_t>(money + coins, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

// --- SaveCoint ---------------------------------------------------------------

void SaveCoint::onStart() {
    moneymeneger.reset(world().findObjectOfType<MoneyMeneger>());
    mcoin.reset(world().findObjectOfType<Money>());
    if (!mcoin)
        world().log().errorf("SaveCoint on '{}': mcoin finds no Money; no wallet is loaded, shown or stored",
                             gameObject().path());
    if (!moneyCount)
        world().log().warningf("SaveCoint on '{}': moneyCount is not set; the wallet is shown nowhere",
                               gameObject().path());
    // Must follow the search for Money, since loading does nothing without it.
    LoadDataMoney();
}

void SaveCoint::eachFrame() {
    engine::Text* label = moneyCount.get();
    const Money* wallet = mcoin.get();
    if (label && wallet) label->text = std::to_string(wallet->money);
}

// Flushes what was already set; coins not yet banked by SaveDataMoney are not added here.
void SaveCoint::onQuit() { world().store().flush(); }

void SaveCoint::LoadDataMoney() {
    Money* wallet = mcoin.get();
    if (!wallet) return; // said at start
    const auto stored = storedInt(world(), key::Money,
                                  fmt::format("the wallet starts at the scene's {} and replaces it when next stored",
                                              wallet->money));
    // Overwrites the wallet, so a call after start drops any change not stored yet.
    if (stored) wallet->money = *stored;
}

void SaveCoint::SaveDataMoney() {
    if (!mcoin) mcoin.reset(world().findObjectOfType<Money>());
    Money* wallet = mcoin.get();
    if (!wallet) {
        once_.error(world(), "mcoin",
                    fmt::format("SaveCoint on '{}': SaveDataMoney finds no Money; nothing is banked or stored",
                                gameObject().path()));
        return;
    }
    if (!moneymeneger) FindObject();
    if (MoneyMeneger* counter = moneymeneger.get()) {
        // banked_ is meaningful for one counter only. A different one starts from 0, or its first
        // coins would be taken as already banked.
        if (bankedFrom_.get() != counter) {
            bankedFrom_.reset(counter);
            banked_ = 0;
        }
        // With 30 banked, a counter at 45 gives 15 new coins, and a repeat call at 45 gives 0. If
        // it then reads 12, all 12 are new.
        const int32_t collected = counter->TemporaryCoin;
        // A counter below what was banked has started over: all its coins are new.
        const int32_t fresh = collected >= banked_ ? collected - banked_ : collected;
        // A negative counter must not take coins out of the wallet.
        wallet->add(std::max(fresh, 0));
        banked_ = collected;
    } else {
        once_.warning(world(), "moneymeneger",
                      fmt::format("SaveCoint on '{}': no MoneyMeneger in the scene; no coins are banked, the wallet "
                                  "is stored as it is",
                                  gameObject().path()));
    }
    // Also runs when no counter was found, so other changes to the wallet, such as a purchase,
    // still get stored.
    world().store().setInt(key::Money, wallet->money);
    world().store().flush();
}

void SaveCoint::FindObject() { moneymeneger.reset(world().findObjectOfType<MoneyMeneger>()); }

void SaveCoint::DeleteAllSave() { world().store().deleteAll(); }

// --- labels of stored values -------------------------------------------------

void Main_menu_Bank::onStart() { showStored(*this, "Main_menu_Bank", key::Money); }

// Filled once, so a balance stored later does not reach this label until it starts again.
void OnlyMoney::onStart() { showStored(*this, "OnlyMoney", key::Money); }

void MaxScore::onStart() { showStored(*this, "MaxScore", key::Score); }

} // namespace game
