/*
 * Drives the banner's active flag from check: the close button only writes 1, and the next
 * eachFrame applies it.
 */
#include "game/promo/check_banner.hpp"

#include "engine/core/world.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"

#include <fmt/format.h>

namespace game {

void CheckBanner::onStart() { check = 0; }

void CheckBanner::eachFrame() {
    engine::GameObject* banner = _bannerQuilla.get();
    if (!banner) {
        once_.error(world(), "_bannerQuilla",
                    fmt::format("CheckBanner on '{}': _bannerQuilla is not set; there is no banner to show or close",
                                gameObject().path()));
        return;
    }
    const bool shown = check == 0;
    // Acts only on a mismatch, which also undoes changes made elsewhere: a banner switched off
    // while check is 0 comes back.
    if (banner->activeSelf() != shown) banner->setActive(shown);
}

void CheckBanner::CheckPointBanner() {
    playCue(world(), cue::Clik);
    check = 1;
}

} // namespace game
