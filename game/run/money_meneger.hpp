#pragma once
// MoneyMeneger: the coins collected in this run. Its area picks up coins.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/ui/text.hpp"

#include <cstdint>

namespace game {

class MoneyMeneger : public engine::Behaviour {
public:
    HADAL_COMPONENT(MoneyMeneger)
    int32_t TemporaryCoin = 0;
    engine::Handle<engine::Text> moneyCount;
    engine::Handle<engine::GameObject> coin; // pickup effect template

    template <class D>
    static void describe(D& d) {
        d.name("MoneyMeneger");
        d.field("TemporaryCoin", &MoneyMeneger::TemporaryCoin);
        d.field("moneyCount", &MoneyMeneger::moneyCount);
        d.field("coin", &MoneyMeneger::coin);
    }

    void eachFrame() override;
    void onContactBegin(engine::Collider& other) override;
};

} // namespace game
