/*
 * Runs one advert placeholder at a time: show() starts a countdown, update() runs it down and
 * skip() cuts it short, and both of these end in finish(), which resets the state before it
 * reports the result to the callback.
 */
#include "engine/services/ads_service.hpp"

#include <utility>

namespace engine {

void AdsService::initialize(std::string gameId, bool testMode) {
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    initialized_ = true;
}

bool AdsService::isReady(std::string_view placement) const {
    return initialized_ && available_ && !showing_ && !placement.empty();
}

void AdsService::show(std::string_view placement, std::function<void(AdResult)> onFinish) {
    // A refused call answers through its own callback and leaves a running video untouched.
    if (!isReady(placement)) {
        if (onFinish) onFinish(AdResult::Failed);
        return;
    }
    showing_ = true;
    // Zero, negative or NaN lengths become 0, so the next update() completes the video.
    remaining_ = placeholderSeconds > 0 ? placeholderSeconds : 0;
    placement_ = std::string(placement);
    onFinish_ = std::move(onFinish);
}

void AdsService::update(float realDt) {
    if (!showing_) return;
    if (realDt > 0) remaining_ -= realDt; // also skips NaN
    if (remaining_ <= 0) finish(AdResult::Completed);
}

void AdsService::skip() {
    if (showing_) finish(AdResult::Skipped);
}

void AdsService::finish(AdResult result) {
    // Clear first: the callback may start the next video.
    auto callback = std::move(onFinish_);
    onFinish_ = nullptr;
    showing_ = false;
    remaining_ = 0;
    placement_.clear();
    if (callback) callback(result);
}

} // namespace engine
