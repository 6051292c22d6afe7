#pragma once
// A headless picture of the current moment: the software renderer at the
// reference size, written to a PNG.
#include "engine/core/world.hpp"

#include <filesystem>
#include <string>

namespace hadal {

constexpr int kScreenshotWidth = 1920, kScreenshotHeight = 1080;

bool writeScreenshot(engine::World& world, const std::filesystem::path& file, std::string& error);

} // namespace hadal
