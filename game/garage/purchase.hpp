#pragma once
// Buying a submarine: the buy control (Bay_Submatick), the lock that shows a
// purchase or a refusal (LockAnimation), and the bought marks in the settings
// store (SaveSubnatick, keys "SkinBay0" ... "SkinBay8").
//
// A purchase pays at once and sets the bought mark Timer seconds later:
// - The entry marked is the entry paid for, even if the player has stepped
//   to another one during the wait.
// - An entry whose mark is pending counts as bought: a second press refuses
//   instead of paying again.
// - The lowered wallet and the entry's bought key are stored together in one
//   flush at the payment, so a crash leaves both as before or both as after.
// A buy control inside an entry's panel acts for that entry
// only; one outside every panel acts for whichever entry is current.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/time/routine.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/once_log.hpp"
#include "game/garage/wallet.hpp"

#include <cstdint>
#include <deque>

namespace game {

// On the lock shown in the shop; its clips call Sound.
class LockAnimation : public engine::Behaviour {
public:
    HADAL_COMPONENT(LockAnimation)
    engine::Handle<engine::Animator> anim; // on its own object, resolved at start

    template <class D>
    static void describe(D& d) {
        d.name("LockAnimation");
        d.method("Sound", &LockAnimation::Sound);
    }

    void onStart() override;
    void Sound(); // plays "Lock"
};

class Bay_Submatick : public engine::Behaviour {
public:
    HADAL_COMPONENT(Bay_Submatick)
    int32_t priceProduct = 0; // coins
    float Timer = 0;          // scaled seconds between payment and the bought mark
    int32_t save = 0;         // 1 while a mark is pending
    engine::Handle<Array_Submarine> masiv;        // found on load
    engine::Handle<LockAnimation> lockanimation;  // found at start
    engine::Handle<Money> mcoin;                  // found at start

    template <class D>
    static void describe(D& d) {
        d.name("Bay_Submatick");
        d.field("priceProduct", &Bay_Submatick::priceProduct);
        d.field("Timer", &Bay_Submatick::Timer);
        d.field("save", &Bay_Submatick::save);
        d.method("BaySubmarine", &Bay_Submatick::BaySubmarine);
        d.method("Invoke", &Bay_Submatick::Invoke);
        d.method("Check", &Bay_Submatick::Check);
    }

    void onLoad() override;
    void onStart() override;

    // The buy button: pays for the current entry, or refuses.
    void BaySubmarine();
    // Starts the mark routine without paying: the entry current when it ends is marked.
    void Invoke();
    // The mark: the entry paid for longest ago whose mark is pending, or, with
    // none paid, the current entry.
    void Check();

private:
    engine::Routine ReloudSave();
    bool pending(int entry) const;
    // Plays "TriggerLock" and fires `trigger` on the lock: "Trigger_Bay" or "Trigger_Locker".
    void lockShows(const char* trigger);
    void pay(Money& wallet, int entry);
    Array_Submarine* catalogue();
    // Whether this control acts for `entry`: inside a panel only for that
    // panel's entry, outside every panel for any.
    bool actsFor(const Array_Submarine& catalogue, int entry) const;

    std::deque<int> paid_; // entries paid for whose mark is pending, oldest first
    OnceLog once_;
};

class SaveSubnatick : public engine::Behaviour {
public:
    HADAL_COMPONENT(SaveSubnatick)
    engine::Handle<Array_Submarine> masiv; // found at start

    template <class D>
    static void describe(D& d) {
        d.name("SaveSubnatick");
        d.method("LoadSkin", &SaveSubnatick::LoadSkin);
        d.method("SaveSkin", &SaveSubnatick::SaveSkin);
        d.method("StartIEnumeratorSave", &SaveSubnatick::StartIEnumeratorSave);
    }

    void onStart() override;
    void onQuit() override;

    // The stored bought marks into ChekBay; an entry with no key keeps its scene value.
    void LoadSkin();
    // Stores 1 for every bought entry and flushes; deletes nothing.
    void SaveSkin();
    // SaveSkin after Timer seconds.
    void StartIEnumeratorSave();

private:
    engine::Routine ReloudSave();
    Array_Submarine* catalogue();

    float Timer = 1.4f;
    OnceLog once_;
};

} // namespace game
