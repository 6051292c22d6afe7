/*
 * Draws the world as it stands, without running a frame, and saves the picture.
 */
#include "app/screenshot.hpp"

#include "app/game_world.hpp"
#include "engine/render/offscreen_renderer.hpp"

#include <stdexcept>

namespace hadal {

bool writeScreenshot(engine::World& world, const std::filesystem::path& file, std::string& error) {
    try {
        engine::OffscreenRenderer renderer(world, kScreenshotWidth, kScreenshotHeight, defaultFontsDir());
        renderer.draw();
        return renderer.savePng(file, error);
    } catch (const std::runtime_error& e) {
        // A runtime_error from the renderer becomes the same false-and-message result as a failed
        // save.
        error = e.what();
        return false;
    }
}

} // namespace hadal
