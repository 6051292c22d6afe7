#include "game/menus/dynamic_resolution.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/services/screen_service.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/ui_system.hpp"

#include <fmt/format.h>

#include <climits>
#include <iterator>

namespace game {

namespace {

// A float size truncated toward zero to whole pixels; never past what an int holds.
int pixels(float v) {
    if (!(v > 0)) return 0; // NaN too; the screen clamps to 1
    if (v >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

engine::Vec2 pictureSize(const engine::ScreenService& screen) {
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

} // namespace

void DynamicResolution::onStart() {
    engine::ScreenService& screen = world().screen();
    screen.setVSyncCount(0);
    screen.setTargetFrameRate(60);
    MainRes = pictureSize(screen);
    DelayTime = Delay;
    ratesUsable_ = MinFPS > 0 && MaxFPS > 0;
    if (!ratesUsable_) {
        world().log().warningf("DynamicResolution on '{}': MinFPS {} and MaxFPS {} must both be above 0; "
                               "the resolution is left as it is",
                               gameObject().name, MinFPS, MaxFPS);
        return;
    }
    MinFPSS = 1.0f / static_cast<float>(MinFPS);
    MaxFPSS = 1.0f / static_cast<float>(MaxFPS);
    // An earlier scene lowered the scale: carry on from there. The window may
    // have changed size during the scene change, so the target may need to follow.
    if (const std::optional<float> applied = screen.resolutionScale()) {
        CurScale = *applied;
        if (screen.renderWidth() != pixels(CurScale * MainRes.x) || screen.renderHeight() != pixels(CurScale * MainRes.y))
            applyScale();
    }
}

void DynamicResolution::eachFrame() {
    engine::ScreenService& screen = world().screen();
    const float frameTime = world().clock().deltaTime();
    if (ratesUsable_) {
        followWindow(screen);
        const float now = static_cast<float>(world().clock().time());
        // The frame this started in came right after its scene's load, and its time is the
        // load's, not the drawing's: a scene change would lower the scale every time.
        const bool timesDrawing = !firstFrame_;
        if (now > DelayTime && timesDrawing) review(frameTime, now);
    }
    firstFrame_ = false;
    if (world().ui().input().keyDownThisFrame(kOverlayKey)) screen.setDiagnosticsShown(!screen.diagnosticsShown());
    if (engine::Text* t = screenText.get()) {
        t->text.clear();
        fmt::format_to(std::back_inserter(t->text), "X {} / Y {} / scale {} / {}", screen.renderWidth(),
                       screen.renderHeight(), CurScale, frameTime);
        t->enabled = screen.diagnosticsShown();
    }
}

void DynamicResolution::followWindow(engine::ScreenService& screen) {
    const engine::Vec2 size = pictureSize(screen);
    if (size == MainRes) return;
    MainRes = size;
    if (screen.resolutionScale()) applyScale(); // until a scale is applied the target follows the window itself
}

void DynamicResolution::review(float frameTime, float now) {
    if (frameTime > MinFPSS) {
        if (CurScale > MinScale) {
            CurScale = CurScale - ScaleStep;
            applyScale();
        }
    } else if (CurScale < 1 && frameTime < MaxFPSS) {
        CurScale = CurScale + ScaleStep;
        applyScale();
    }
    DelayTime = now + kReviewEvery;
}

void DynamicResolution::applyScale() {
    world().screen().setScaledResolution(pixels(CurScale * MainRes.x), pixels(CurScale * MainRes.y), CurScale, true);
}

} // namespace game
