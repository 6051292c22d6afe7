#pragma once
// DynamicResolution keeps slow devices near 60 frames a second: at a review
// (the first after Delay seconds of game time, then every half second) one
// slow frame lowers the render scale by ScaleStep, down to MinScale, and one
// fast frame raises it again, up to 1. It writes a one-line diagnostic (render
// size, scale, frame time) into screenText every frame; the line is shown
// while the screen's diagnostics are on, which F3 flips in any scene.
//
// Choices beyond the rule itself:
//  - Scale 1 is the window's picture (ScreenService::width/height), not the
//    render size, which is what gets scaled.
//  - A window that changes size gives a new size at scale 1; a scale already
//    applied is applied again to it, so a maximised window never keeps a small,
//    blurred target. The desktop window is never forced to full screen.
//  - The frame it starts in is not reviewed: it follows the scene's load, so
//    its time is the load's.
//  - Every scene carries one. The screen remembers the scale last applied, and
//    a starting one carries on from it (its own CurScale counts only while none
//    has been applied), so a scene change never leaves the picture stuck low.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/text.hpp"

#include <cstdint>

namespace engine {
class ScreenService;
}

namespace game {

class DynamicResolution : public engine::Behaviour {
public:
    HADAL_COMPONENT(DynamicResolution)

    static constexpr const char* kOverlayKey = "F3";
    static constexpr float kReviewEvery = 0.5f; // game seconds between reviews

    engine::Handle<engine::Text> screenText; // receives the diagnostic line

private:
    engine::Vec2 MainRes; // the picture's size in pixels: the size at scale 1

public:
    float CurScale = 1;     // current render scale
    float MinScale = 0.5f;  // no step down is taken at or below it
    float ScaleStep = 0.05f;
    int32_t MinFPS = 40;    // below this rate the scale steps down
    int32_t MaxFPS = 55;    // above this rate it steps up

private:
    float MinFPSS = 0; // 1 / MinFPS: the longest acceptable frame, seconds
    float MaxFPSS = 0; // 1 / MaxFPS: frames shorter than this step up

public:
    float Delay = 0; // game time (seconds since the start) before the first review

private:
    float DelayTime = 0; // game time after which the next review runs

public:
    template <class D>
    static void describe(D& d) {
        d.name("DynamicResolution");
        d.field("screenText", &DynamicResolution::screenText);
        d.field("CurScale", &DynamicResolution::CurScale);
        d.field("MinScale", &DynamicResolution::MinScale);
        d.field("ScaleStep", &DynamicResolution::ScaleStep);
        d.field("MinFPS", &DynamicResolution::MinFPS);
        d.field("MaxFPS", &DynamicResolution::MaxFPS);
        d.field("Delay", &DynamicResolution::Delay);
    }

    void onStart() override;
    void eachFrame() override;

    // What the start worked out, for tests and debug views.
    engine::Vec2 mainRes() const { return MainRes; }
    float longestFrame() const { return MinFPSS; }
    float quickFrame() const { return MaxFPSS; }
    float nextReview() const { return DelayTime; }

private:
    void followWindow(engine::ScreenService& screen);
    void review(float frameTime, float now);
    void applyScale();

    bool ratesUsable_ = true; // false: a rate in the scene is not above 0, so nothing is reviewed
    bool firstFrame_ = true;  // the frame it started in, which timed the scene's load
};

} // namespace game
