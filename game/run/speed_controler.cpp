/*
 * Writes kTemplateSlots[i].preset into movers[i], index for index, passing over slots with no
 * mover.
 */
#include "game/run/speed_controler.hpp"

namespace game {

void SpeedControler::SpeedTest() {
    for (std::size_t i = 0; i < kTemplateSlots.size(); ++i)
        if (Speed* s = slots.movers[i].get()) s->speed = kTemplateSlots[i].preset;
}

} // namespace game
