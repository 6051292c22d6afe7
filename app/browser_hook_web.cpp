// The page's test hook: what a script driving the page (CI's browser test)
// reads between frames, so it checks a run without reading pixels. Each call
// gives JSON text that stays valid until the next call.
#include "app/browser_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/run/score_meneger.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

std::string reply;

const char* give(const nlohmann::json& value) {
    reply = value.dump();
    return reply.c_str();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* hadal_status_json() {
    const hadal::BrowserSession* s = hadal::browserSession();
    nlohmann::json out = {{"scene", ""}, {"score", nullptr}, {"frames", 0}, {"firstFrameMs", nullptr},
                          {"running", false}, {"quit", false}, {"error", nullptr}};
    if (!s) return give(out);
    if (s->world) {
        out["scene"] = s->world->scenes().activeName();
        if (const auto* score = s->world->findObjectOfType<game::ScoreMeneger>()) out["score"] = score->score;
    }
    if (s->window) {
        const hadal::DesktopStats& st = s->window->stats();
        out["frames"] = st.frames;
        if (st.frames > 0) { // means over the session, for the page's frame-time figures
            out["updateMs"] = 1000.0 * st.updateSeconds / st.frames;
            out["drawMs"] = 1000.0 * st.drawSeconds / st.frames;
        }
    }
    if (s->firstFrameMs >= 0) out["firstFrameMs"] = s->firstFrameMs;
    out["running"] = s->window && !s->quit;
    out["quit"] = s->quit;
    if (!s->error.empty()) out["error"] = s->error;
    return give(out);
}

// The on-screen box of the first active object of this name with a laid-out rectangle, in the
// canvas's drawing-buffer pixels (origin top-left), or null.
EMSCRIPTEN_KEEPALIVE const char* hadal_rect_json(const char* name) {
    hadal::BrowserSession* s = hadal::browserSession();
    if (!s || !s->world || !s->window || !name) return give(nullptr);
    const engine::GameObject* object = s->world->findByName(name);
    const auto* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return give(nullptr);
    const engine::Rect r = rect->screenRect(), whole = canvas->rect();
    engine::GameWindow& window = s->window->window();
    const engine::PixelRect box = window.pictureInWindow();
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(window.sdlWindow()), &drawableWidth, &drawableHeight);
    const double pixels = window.windowWidth() > 0 ? static_cast<double>(drawableWidth) / window.windowWidth() : 1.0;
    const double sx = box.w / whole.width, sy = box.h / whole.height;
    return give({{"x", pixels * (box.x + (r.x - whole.x) * sx)},
                 {"y", pixels * (box.y + (whole.yMax() - r.yMax()) * sy)},
                 {"w", pixels * r.width * sx},
                 {"h", pixels * r.height * sy}});
}

EMSCRIPTEN_KEEPALIVE const char* hadal_setting_json(const char* key) {
    hadal::BrowserSession* s = hadal::browserSession();
    if (!s || !s->world || !key) return give(nullptr);
    engine::SettingsStore& store = s->world->store();
    switch (store.kind(key)) {
    case engine::SettingsStore::Kind::Int: return give(store.getInt(key));
    case engine::SettingsStore::Kind::Float: return give(store.getFloat(key));
    case engine::SettingsStore::Kind::String: return give(store.getString(key));
    case engine::SettingsStore::Kind::None: break;
    }
    return give(nullptr);
}

} // extern "C"
