#include "engine/render/scene_renderer.hpp"

#include "engine/core/world.hpp"
#include "engine/render/ui_painter.hpp"
#include "engine/render/world_painter.hpp"
#include "engine/services/resources.hpp"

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
    paintWorld(world_, renderer_, sprites_, width, height);
    UiPainter ui{world_, renderer_, sprites_, texts_, width, height};
    ui.paintWidgets();
    ui.paintAdvert();
    sprites_.endFrame();
    texts_.endFrame();
}

} // namespace engine
