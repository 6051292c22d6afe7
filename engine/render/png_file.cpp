/*
 * Copies the renderer's pixels into a surface, saves that as a PNG under a temporary name and
 * renames it into place.
 */
#include "engine/render/png_file.hpp"

#include "engine/render/sdl_types.hpp"

#include <SDL_image.h>

namespace engine {

bool saveTargetPng(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& file, std::string& error) {
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    // A null rectangle reads the current viewport, so the caller must set one that fits width x
    // height.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Written beside the target and renamed, so a crash never leaves half a picture under the real name.
    std::filesystem::path partial = file;
    partial += ".partial";
    if (IMG_SavePNG(shot.get(), partial.string().c_str()) != 0) {
        error = IMG_GetError();
        // A separate code keeps a failed clean-up from replacing the reason already in error.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = ec.message();
        // The message was copied out first, so ec can be reused here.
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace engine
