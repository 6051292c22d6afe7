#pragma once
// Tags the game's contact rules and lookups test, as exact strings.
namespace game::tag {
inline constexpr const char* Player = "Player";         // the submarine in normal state
inline constexpr const char* Protected = "Protected";   // the submarine under its bubble; no rule tests it
inline constexpr const char* MainCamera = "MainCamera"; // its animator performs the camera shake
inline constexpr const char* Gear = "Gear";             // shootable enemies
inline constexpr const char* Boss = "Boss";
inline constexpr const char* Projectile = "Projectile"; // contacts that move the boss
} // namespace game::tag
