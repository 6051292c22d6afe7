#pragma once
// ScoreMeneger: the run's score, which is also the run's clock. Its area adds
// one for every shootable enemy ("Gear") that enters it.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/ui/text.hpp"

#include <cstdint>

namespace game {

class ScoreMeneger : public engine::Behaviour {
public:
    HADAL_COMPONENT(ScoreMeneger)
    int32_t score = 0; // only ever increased
    engine::Handle<engine::Text> scoreDisplay;

    template <class D>
    static void describe(D& d) {
        d.name("ScoreMeneger");
        d.field("score", &ScoreMeneger::score);
        d.field("scoreDisplay", &ScoreMeneger::scoreDisplay);
    }

    void eachFrame() override;
    void onContactBegin(engine::Collider& other) override;
};

} // namespace game
