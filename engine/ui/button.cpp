#include "engine/ui/button.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/ui_system.hpp"

#include <algorithm>

namespace engine {

namespace {

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return Input::sameName(n, name); });
}

} // namespace

bool Button::listensToKey(std::string_view name) const { return listed(keys, name); }
bool Button::listensToGamepad(std::string_view name) const { return listed(gamepadButtons, name); }

bool Button::pressed() const {
    if (!interactable || !inUi()) return false;
    UiSystem& ui = owner()->world()->ui();
    if (ui.isPressing(*this)) return true;
    const Input& in = ui.input();
    for (const auto& k : keys)
        if (in.keyHeld(k)) return true;
    for (const auto& b : gamepadButtons)
        if (in.gamepadHeld(b)) return true;
    return false;
}

bool Button::click() {
    if (!interactable || !inUi()) return false;
    callBindings(onClick, "onClick");
    return true;
}

} // namespace engine
