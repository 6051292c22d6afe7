/*
 * Matches a widget's bound names against an event's name or the held input, using Input::sameName
 * so case never matters.
 */
#include "engine/ui/key_bindings.hpp"

#include "engine/ui/input.hpp"

#include <algorithm>

namespace engine {

namespace {

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return Input::sameName(n, name); });
}

} // namespace

bool KeyBindings::listensToKey(std::string_view name) const { return listed(keys, name); }
bool KeyBindings::listensToGamepad(std::string_view name) const { return listed(gamepadButtons, name); }

// Stops at the first held binding, keys before gamepad buttons; with both lists empty the answer
// is false.
bool KeyBindings::boundHeld(const Input& in) const {
    for (const auto& k : keys)
        if (in.keyHeld(k)) return true;
    for (const auto& b : gamepadButtons)
        if (in.gamepadHeld(b)) return true;
    return false;
}

} // namespace engine
