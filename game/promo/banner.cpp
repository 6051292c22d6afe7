/*
 * Each frame turns the run's score into one band and switches on that band's piece of the code.
 * The score is polled through the handle found at start, so nothing has to notify the banner. A
 * missing counter or piece is logged through once_ and ends that frame's work. The button is a
 * separate path that takes its address from the build settings.
 */
#include "game/promo/banner.hpp"

#include "engine/core/world.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/services/url_opener.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"

#include <fmt/format.h>

namespace game {

// The tests run upward and each relies on the one before having failed, so the upper bounds are
// inclusive: 200 is Free, 201 and 1000 are Two, 1001 is One, 10001 is None.
Banner::Piece Banner::pieceFor(int32_t score) {
    if (score <= 200) return Piece::Free;
    if (score <= 1000) return Piece::Two;
    if (score <= 2000) return Piece::One;
    if (score <= 10000) return Piece::Fourth;
    return Piece::None;
}

void Banner::onStart() { scoremeneger.reset(world().findObjectOfType<ScoreMeneger>()); }

void Banner::eachFrame() {
    const ScoreMeneger* counter = scoremeneger.get();
    if (!counter) {
        once_.error(world(), "scoremeneger",
                    fmt::format("Banner on '{}': scoremeneger finds no ScoreMeneger in the scene; no code piece is shown",
                                gameObject().path()));
        return;
    }
    const engine::Handle<engine::GameObject>* piece = nullptr;
    const char* field = nullptr;
    // Only the band of this frame's score counts: a jump from 150 to 1500 between two frames
    // switches on _codeOne and leaves _twoCode as it was.
    switch (pieceFor(counter->score)) {
    case Piece::Free: piece = &_freeCode, field = "_freeCode"; break;
    case Piece::Two: piece = &_twoCode, field = "_twoCode"; break;
    case Piece::One: piece = &_codeOne, field = "_codeOne"; break;
    case Piece::Fourth: piece = &_fouthCode, field = "_fouthCode"; break;
    // Leaves before piece is dereferenced, since no handle was chosen.
    case Piece::None: return;
    }
    engine::GameObject* object = piece->get();
    if (!object) {
        once_.error(world(), field,
                    fmt::format("Banner on '{}': {} is not set; that piece of the code is never shown",
                                gameObject().path(), field));
        return;
    }
    if (!object->activeSelf()) object->setActive(true);
}

void Banner::InstagramButtonClick() {
    // The click sounds before the address is checked, so a press is heard even when nothing opens.
    playCue(world(), cue::Clik);
    engine::UrlOpener& urls = world().urls();
    const std::string& url = world().scenes().settings().promoProfileUrl;
    if (url.empty()) {
        once_.error(world(), "promoProfileUrl",
                    fmt::format("Banner on '{}': build.json has no promoProfileUrl; the button opens nothing",
                                gameObject().path()));
        return;
    }
    urls.open(url); // refuses (and logs) anything but an http or https address
}

} // namespace game
