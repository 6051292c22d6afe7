#include "engine/render/scene_renderer.hpp"

#include "engine/core/world.hpp"
#include "engine/render/ui_painter.hpp"
#include "engine/render/world_painter.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/screen_service.hpp"

#include <optional>

namespace engine {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, World& world, std::filesystem::path fontsDir)
    : renderer_(renderer),
      world_(world),
      sprites_(renderer, world.resources(), world.log()),
      texts_(renderer, std::move(fontsDir), world.log()) {
    // The software renderer turns a copy at many times the cost of a straight one; a GPU turns it for nothing.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) sprites_.setBakeTurns(true);
}

void SceneRenderer::draw(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // While the resolution is lowered, pictures and text keep the rasters of the full-size picture
    // and are drawn scaled down: a step of the scale then costs no new rasters (and no memory for
    // them), only the smaller target.
    const std::optional<float> scale = world_.screen().resolutionScale();
    const float rasterScale = scale && *scale > 0 && *scale < 1 ? 1 / *scale : 1;
    paintWorld(world_, renderer_, sprites_, width, height, rasterScale);
    UiPainter ui{world_, renderer_, sprites_, texts_, width, height, rasterScale};
    ui.paintWidgets();
    ui.paintAdvert();
    sprites_.endFrame();
    texts_.endFrame();
}

} // namespace engine
