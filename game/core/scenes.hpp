#pragma once
namespace game::scene {
// The menu; the game scene follows it in build order and the shop follows the game.
inline constexpr const char* MeinMenu = "Mein_Menu";
} // namespace game::scene
