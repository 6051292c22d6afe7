#pragma once
// CheckBanner: keeps the promotion banner on screen until the player closes
// it; closed, it stays hidden for the rest of the scene load.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/handle.hpp"
#include "game/garage/once_log.hpp"

#include <cstdint>

namespace game {

class CheckBanner : public engine::Behaviour {
public:
    HADAL_COMPONENT(CheckBanner)
    engine::Handle<engine::GameObject> _bannerQuilla; // the banner; keep this behaviour off it, or it cannot show it again

    template <class D>
    static void describe(D& d) {
        d.name("CheckBanner");
        d.field("_bannerQuilla", &CheckBanner::_bannerQuilla);
        d.method("CheckPointBanner", &CheckBanner::CheckPointBanner);
    }

    void onStart() override;
    void eachFrame() override;

    // The close button: hides the banner from the next frame on.
    void CheckPointBanner();

    bool dismissed() const { return check != 0; }

private:
    int32_t check = 0; // 0 shown, 1 closed
    OnceLog once_;
};

} // namespace game
