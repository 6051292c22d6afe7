#pragma once
// The desktop front end: the window, mouse, touch, keyboard and gamepad,
// F11 full screen and F12 screenshots. The sound device is the world's
// audio backend, opened before the scene loads.
#include "app/window_session.hpp"
#include "engine/core/world.hpp"

#include <string>

namespace hadal {

// Starts SDL's video, event and game controller parts; false with SDL's reason when there is no display.
bool openDisplay(std::string& why);
void closeDisplay();

// Runs the world's loaded scene in a window until the player quits, resting
// between frames (a WindowSession, stepped until it is over). Throws
// std::runtime_error when the window cannot be made. Logs once how long after
// the program started the first picture was shown, and, for each scene the run
// switches to, how long from the start of its load to its first picture.
DesktopStats runDesktop(engine::World& world, const DesktopRun& run);

} // namespace hadal
