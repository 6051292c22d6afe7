#pragma once
// Writes what a renderer's current target shows into a PNG file.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine {

// False with the reason in `error` (a folder that cannot be written, a renderer that cannot be read).
bool saveTargetPng(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& file, std::string& error);

} // namespace engine
