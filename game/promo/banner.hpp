#pragma once
// Banner: the promotion's code, shown a piece at a time as the run's score
// climbs, and the button that opens the promotion's page.
//
// Each frame the piece of the score's band is switched on; nothing here ever
// switches one off, so a piece stays shown for the rest of the scene load.
// The bands reveal the third piece first (the one a run reaches soonest).
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/handle.hpp"
#include "game/garage/once_log.hpp"
#include "game/run/score_meneger.hpp"

#include <cstdint>

namespace game {

class Banner : public engine::Behaviour {
public:
    HADAL_COMPONENT(Banner)
    engine::Handle<engine::GameObject> _codeOne;   // shown from 1001 points
    engine::Handle<engine::GameObject> _twoCode;   // from 201
    engine::Handle<engine::GameObject> _freeCode;  // from the start
    engine::Handle<engine::GameObject> _fouthCode; // from 2001 to 10000

    // Which piece a score reveals.
    enum class Piece { Free, Two, One, Fourth, None };
    static Piece pieceFor(int32_t score);

    template <class D>
    static void describe(D& d) {
        d.name("Banner");
        d.field("_codeOne", &Banner::_codeOne);
        d.field("_twoCode", &Banner::_twoCode);
        d.field("_freeCode", &Banner::_freeCode);
        d.field("_fouthCode", &Banner::_fouthCode);
        d.method("InstagramButtonClick", &Banner::InstagramButtonClick);
    }

    void onStart() override;
    void eachFrame() override;

    // Opens the promotion's page (build.json's promoProfileUrl) in the browser.
    void InstagramButtonClick();

private:
    engine::Handle<ScoreMeneger> scoremeneger; // found at start
    OnceLog once_;
};

} // namespace game
