#include "game/run/continue_offer.hpp"

#include "engine/core/world.hpp"
#include "engine/services/ads_service.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"
#include "game/arsenal/destroy_all.hpp"
#include "game/core/actions.hpp"
#include "game/run/pause.hpp"
#include "game/run/player.hpp"

namespace game {

void ImageTimer::onStart() {
    // The game identifier is a build setting, so a new account needs no code change.
    _gameId = world().scenes().settings().adsGameId;
    if (_gameId.empty()) world().log().warning("build.json: adsGameId is empty; the advertising service gets no game id");
    world().ads().initialize(_gameId, false);

    img.reset(gameObject().getComponent<engine::Image>());
    if (!img) world().log().warningf("ImageTimer on '{}': no Image on the object, the continue offer never runs out",
                                     gameObject().name);
    player.reset(world().findObjectOfType<Player>());
    destroyall.reset(world().findObjectOfType<DestroyAll>());
    resume.reset(world().findObjectOfType<Resume>());
    _savePoint = 0;
}

void ImageTimer::eachFrame() {
    // Counted in frames, not seconds: the panel runs at time scale 0.
    if (_savePoint != 0) return;
    show(adventising, true);
    engine::Image* image = img.get();
    if (!image) return;
    image->setFillAmount(image->fillAmount() - kDrainPerFrame);
    if (image->fillAmount() <= 0) show(adventising, false);
}

void ImageTimer::ShowAdsVideoButtonClick() {
    // Once the continue is used an advert would earn nothing.
    if (_savePoint != 0) return;
    engine::AdsService& ads = world().ads();
    if (!ads.isReady(_rewardedVideo)) {
        world().log().plain("Advertiment not ready");
        return;
    }
    // The outcome of the video is not waited for: the revive follows the request.
    ads.show(_rewardedVideo, nullptr);
    AdventisingButtonClick();
}

void ImageTimer::AdventisingButtonClick() {
    if (_savePoint != 0) return;
    if (Player* p = player.get()) p->health = 2;
    _savePoint += 1;
    show(adventising, false);
    show(DeathUI, false);
    if (DestroyAll* d = destroyall.get()) d->SomeFunction();
    if (Player* p = player.get()) show(p->AudioMenegerr, true);
    // Not paused at this point, so this opens the pause menu with time still frozen.
    if (Resume* r = resume.get()) r->MengerPause();
}

} // namespace game
