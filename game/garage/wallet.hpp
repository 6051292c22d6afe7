#pragma once
// The coin wallet: held per scene by Money, loaded, shown and banked by
// SaveCoint; the menu's labels of the stored balance and best score.
//
// Banking adds a run's coins to the wallet and stores it. A run's coin
// counter is never cleared, so SaveCoint remembers how many of that
// counter's coins it has already banked: however often banking runs (the
// restart and menu buttons both bank), each coin is banked once.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/ui/text.hpp"
#include "game/garage/once_log.hpp"
#include "game/run/money_meneger.hpp"

#include <cstdint>

namespace game {

// The scene's wallet in memory.
class Money : public engine::Behaviour {
public:
    HADAL_COMPONENT(Money)
    int32_t money = 0; // the scene's value until a stored balance replaces it at start

    // Adds `coins` (a price as a negative amount), stopping at the ends of int32 rather than wrapping.
    void add(int64_t coins);

    template <class D>
    static void describe(D& d) {
        d.name("Money");
        d.field("money", &Money::money);
    }
};

class SaveCoint : public engine::Behaviour {
public:
    HADAL_COMPONENT(SaveCoint)
    engine::Handle<MoneyMeneger> moneymeneger; // the run's coin counter; found at start and by FindObject
    engine::Handle<Money> mcoin;               // found at start
    engine::Handle<engine::Text> moneyCount;   // shows the live wallet

    template <class D>
    static void describe(D& d) {
        d.name("SaveCoint");
        d.field("moneyCount", &SaveCoint::moneyCount);
        d.method("LoadDataMoney", &SaveCoint::LoadDataMoney);
        d.method("SaveDataMoney", &SaveCoint::SaveDataMoney);
        d.method("FindObject", &SaveCoint::FindObject);
    }

    void onStart() override;
    void eachFrame() override;
    void onQuit() override;

    // The stored balance into the wallet; an absent or unusable one leaves the scene's value.
    void LoadDataMoney();
    // Banks the run's coins not banked yet, stores the wallet and flushes.
    void SaveDataMoney();
    // Looks the run's coin counter up again (it may have become live after start).
    void FindObject();

private:
    void DeleteAllSave();

    engine::Handle<MoneyMeneger> bankedFrom_; // the counter whose coins `banked_` counts
    int32_t banked_ = 0;
    OnceLog once_;
};

// The stored balance, once at start, in the Text on its own object.
class Main_menu_Bank : public engine::Behaviour {
public:
    HADAL_COMPONENT(Main_menu_Bank)
    template <class D>
    static void describe(D& d) {
        d.name("Main_menu_Bank");
    }
    void onStart() override;
};

// The same as Main_menu_Bank, on another screen.
class OnlyMoney : public engine::Behaviour {
public:
    HADAL_COMPONENT(OnlyMoney)
    template <class D>
    static void describe(D& d) {
        d.name("OnlyMoney");
    }
    void onStart() override;
};

// The stored best score, once at start, in the Text on its own object.
class MaxScore : public engine::Behaviour {
public:
    HADAL_COMPONENT(MaxScore)
    template <class D>
    static void describe(D& d) {
        d.name("MaxScore");
    }
    void onStart() override;
};

} // namespace game
