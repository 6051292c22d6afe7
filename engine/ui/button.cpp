/*
 * Answers whether a button looks pressed and runs its click bindings; both stop first when it is
 * not interactable or inUi() fails, before owner() is used.
 */
#include "engine/ui/button.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

bool Button::pressed() const {
    if (!interactable || !inUi()) return false;
    UiSystem& ui = owner()->world()->ui();
    return ui.isPressing(*this) || boundHeld(ui.input());
}

bool Button::click() {
    if (!interactable || !inUi()) return false;
    callBindings(onClick, "onClick");
    return true;
}

void Button::listSounds(std::vector<std::string>& paths) const { listBindingSounds(onClick, paths); }

} // namespace engine
