/*
 * Sells submarines and keeps their bought marks in the settings store. A press in BaySubmarine
 * either refuses or calls pay, which lowers the wallet, stores it with the bought key, queues the
 * entry in paid_ and starts a routine; after Timer seconds Check sets the mark in the catalogue's
 * ChekBay, from which the shop draws its locks. SaveSubnatick carries marks between the store and
 * ChekBay: it loads them at start and writes them back on request. LockAnimation lends its
 * animator and plays a sound.
 */
#include "game/garage/purchase.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/store/settings_store.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"
#include "game/core/settings_keys.hpp"
#include "game/garage/stored_values.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace game {

// --- LockAnimation -----------------------------------------------------------

void LockAnimation::onStart() {
    anim.reset(gameObject().getComponent<engine::Animator>());
    if (!anim)
        world().log().errorf("LockAnimation on '{}': no Animator on the object; purchases and refusals show nothing",
                             gameObject().path());
}

void LockAnimation::Sound() { playCue(world(), cue::Lock); }

// --- Bay_Submatick -----------------------------------------------------------

void Bay_Submatick::onLoad() { masiv.reset(world().findObjectOfType<Array_Submarine>()); }

void Bay_Submatick::onStart() {
    lockanimation.reset(world().findObjectOfType<LockAnimation>());
    mcoin.reset(world().findObjectOfType<Money>());
}

Array_Submarine* Bay_Submatick::catalogue() {
    return findCatalogue(*this, masiv, once_, "Bay_Submatick", "the buy button does nothing");
}

bool Bay_Submatick::actsFor(const Array_Submarine& catalogue, int entry) const {
    const int panel = catalogue.panelOf(gameObject());
    return panel < 0 || panel == entry;
}

bool Bay_Submatick::pending(int entry) const { return std::find(paid_.begin(), paid_.end(), entry) != paid_.end(); }

void Bay_Submatick::BaySubmarine() {
    Array_Submarine* m = catalogue();
    if (!m) return;
    if (!mcoin) mcoin.reset(world().findObjectOfType<Money>());
    Money* wallet = mcoin.get();
    if (!wallet) {
        once_.error(world(), "mcoin",
                    fmt::format("Bay_Submatick on '{}': mcoin finds no Money; the buy button does nothing",
                                gameObject().path()));
        return;
    }
    for (int i = 0; i < m->entries(); ++i) {
        if (!m->isCurrent(i) || !actsFor(*m, i)) continue;
        // The fallback -1 stands for no mark, so an entry that ChekBay does not reach is never
        // sold.
        const int32_t bought = elementOr(m->ChekBay, i, -1);
        // A wallet of exactly the price buys, as 100 > 100 is false. pending covers the wait after
        // a payment, when ChekBay still reads 0 and a second press would pay again.
        if (priceProduct > wallet->money || bought == 1 || pending(i))
            lockShows("Trigger_Locker");
        else if (bought == 0)
            pay(*wallet, i);
        // Any other stored mark neither sells nor refuses.
    }
}

void Bay_Submatick::lockShows(const char* trigger) {
    playCue(world(), cue::TriggerLock);
    if (!lockanimation) lockanimation.reset(world().findObjectOfType<LockAnimation>()); // live only later
    if (engine::Animator* a = lockanimation ? lockanimation->anim.get() : nullptr)
        a->setTrigger(trigger);
    else
        once_.error(world(), "lockanimation",
                    fmt::format("Bay_Submatick on '{}': lockanimation finds no LockAnimation with an Animator; the "
                                "lock shows no purchase or refusal",
                                gameObject().path()));
}

void Bay_Submatick::pay(Money& wallet, int entry) {
    lockShows("Trigger_Bay");
    // Widened before the minus sign, because negating the lowest int32 value would overflow.
    wallet.add(-static_cast<int64_t>(priceProduct));
    // Both in one flush: the coins are never gone without the submarine, nor the reverse.
    engine::SettingsStore& store = world().store();
    store.setInt(key::Money, wallet.money);
    store.setInt(key::skinBay(entry), 1);
    store.flush();
    // Queued before the routine starts, so the Check at its end finds an entry waiting. Each
    // payment has its own routine: paying for 2 and then 4 gives two Checks, which mark 2 and then
    // 4.
    paid_.push_back(entry);
    startRoutine(ReloudSave());
}

void Bay_Submatick::Invoke() { startRoutine(ReloudSave()); }

engine::Routine Bay_Submatick::ReloudSave() {
    save = 1;
    co_await engine::wait(Timer);
    Check();
}

void Bay_Submatick::Check() {
    // Check is exposed through describe as well, so a call with no mark pending must do nothing.
    if (save != 1) return;
    Array_Submarine* m = catalogue();
    if (!m) return;
    if (!paid_.empty()) {
        setElement(m->ChekBay, paid_.front(), 1);
        paid_.pop_front();
        // save must stay 1 while entries remain, or the next routine's Check would return at its
        // first test and leave a paid entry unmarked.
        save = paid_.empty() ? 0 : 1;
        return;
    }
    // Nothing paid (a mark started by Invoke): the entry current now.
    for (int i = 0; i < m->entries(); ++i)
        if (m->isCurrent(i) && actsFor(*m, i) && save == 1) {
            setElement(m->ChekBay, i, 1);
            // Clearing save also stops later matches, since the loop tests it: one Check marks one
            // entry.
            save = 0;
        }
}

// --- SaveSubnatick -----------------------------------------------------------

void SaveSubnatick::onStart() {
    masiv.reset(world().findObjectOfType<Array_Submarine>());
    LoadSkin();
}

void SaveSubnatick::onQuit() { world().store().flush(); }

Array_Submarine* SaveSubnatick::catalogue() {
    return findCatalogue(*this, masiv, once_, "SaveSubnatick", "bought marks are neither loaded nor stored");
}

void SaveSubnatick::LoadSkin() {
    Array_Submarine* m = catalogue();
    if (!m) return;
    for (int i = 0; i < m->entries(); ++i) {
        const std::string key = key::skinBay(i);
        const auto stored = storedInt(world(), key, fmt::format("entry {} keeps its bought mark from the scene", i));
        if (!stored) continue;
        warnIfNotFlag(world(), key, *stored,
                      fmt::format("entry {} keeps it: its lock marks stay as the scene set them and it can be neither "
                                  "bought nor selected",
                                  i));
        setElement(m->ChekBay, i, *stored);
    }
}

void SaveSubnatick::SaveSkin() {
    Array_Submarine* m = catalogue();
    if (!m) return;
    engine::SettingsStore& store = world().store();
    // Entries without a mark are skipped rather than written as 0: during the wait after a payment
    // the key already holds 1 while ChekBay still reads 0.
    for (int i = 0; i < m->entries(); ++i)
        if (elementOr(m->ChekBay, i, 0) == 1) store.setInt(key::skinBay(i), 1);
    store.flush();
}

void SaveSubnatick::StartIEnumeratorSave() { startRoutine(ReloudSave()); }

engine::Routine SaveSubnatick::ReloudSave() {
    // ChekBay is read after the wait, so marks set during it are stored too.
    co_await engine::wait(Timer);
    SaveSkin();
}

} // namespace game
