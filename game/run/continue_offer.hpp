#pragma once
// ImageTimer: the continue offer on the game-over panel. Its image drains a
// little every frame; pressing the offer shows a rewarded advert and revives
// the submarine once per run, into a paused game.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/ui/image.hpp"

#include <cstdint>
#include <string>

namespace game {

class DestroyAll;
class Player;
class Resume;

class ImageTimer : public engine::Behaviour {
public:
    HADAL_COMPONENT(ImageTimer)
    // Fill drained per frame: a full image empties after 2000 frames.
    static constexpr float kDrainPerFrame = 0.0005f;

    engine::Handle<engine::GameObject> adventising; // the offer: its button and visuals
    engine::Handle<engine::GameObject> DeathUI;     // the game-over panel

    template <class D>
    static void describe(D& d) {
        d.name("ImageTimer");
        d.field("adventising", &ImageTimer::adventising);
        d.field("DeathUI", &ImageTimer::DeathUI);
        d.method("ShowAdsVideoButtonClick", &ImageTimer::ShowAdsVideoButtonClick);
        d.method("AdventisingButtonClick", &ImageTimer::AdventisingButtonClick);
    }

    // Runs at the run's first game over (the panel starts inactive).
    void onStart() override;
    void eachFrame() override;

    // The continue button: shows the advert, then revives.
    void ShowAdsVideoButtonClick();
    // The revive itself.
    void AdventisingButtonClick();

    bool continueUsed() const { return _savePoint != 0; }

private:
    engine::Handle<engine::Image> img;
    engine::Handle<Player> player;
    engine::Handle<DestroyAll> destroyall;
    engine::Handle<Resume> resume;
    int32_t _savePoint = 0; // 1 once the run's continue is used
    std::string _gameId;    // from the build settings (build.json "adsGameId")
    std::string _rewardedVideo = "Rewarded_Android";
};

} // namespace game
