#pragma once
// Rewarded videos, offline: showing one puts a placeholder on screen for a
// couple of seconds of real time, then reports it watched. The game's reward
// flow runs exactly as it would with a real network; setAvailable(false)
// (driven by a setting) exercises the "no video ready" path.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class AdResult { Completed, Skipped, Failed };

class AdsService {
public:
    void initialize(std::string gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    // When false no placement is ever ready.
    void setAvailable(bool available) { available_ = available; }
    bool available() const { return available_; }

    // Initialised, available and not already showing; an empty placement is never ready.
    bool isReady(std::string_view placement) const;

    // Starts the placeholder; onFinish gets the result once it ends. If no
    // video is ready, onFinish(Failed) is called at once.
    void show(std::string_view placement, std::function<void(AdResult)> onFinish);
    // Counts down in real (unscaled) seconds, so a paused game still finishes the video.
    void update(float realDt);
    // Closes the placeholder now; onFinish gets Skipped.
    void skip();

    bool showing() const { return showing_; }
    float remaining() const { return remaining_; }          // seconds left on screen, 0 when not showing
    const std::string& placement() const { return placement_; } // the one on screen

    float placeholderSeconds = 2.0f; // how long the placeholder stays up

private:
    void finish(AdResult result);

    bool initialized_ = false;
    bool testMode_ = false;
    bool available_ = true;
    bool showing_ = false;
    float remaining_ = 0;
    std::string gameId_;
    std::string placement_;
    std::function<void(AdResult)> onFinish_;
};

} // namespace engine
