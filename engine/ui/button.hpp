#pragma once
// Button: runs its onClick bindings, in order, when it is clicked: a press and
// release on it, or a key or gamepad button bound to it. Keys and gamepad
// buttons take the same path a finger does, so one set of bindings serves all.
#include "engine/core/describe.hpp"
#include "engine/ui/key_bindings.hpp"
#include "engine/ui/ui_component.hpp"

#include <string>
#include <vector>

namespace engine {

class Button : public UiComponent, public KeyBindings {
public:
    HADAL_COMPONENT(Button)

    bool interactable = true;           // false: ignores presses, keys and click()
    std::vector<MethodBinding> onClick; // called in order

    // For the pressed look: a press that began here is held over it, or a bound key or gamepad button is held.
    bool pressed() const;
    // Runs the bindings if the button is live and interactable; true when it did.
    bool click();

    void listSounds(std::vector<std::string>& paths) const override;

    template <class D>
    static void describe(D& d) {
        d.name("Button");
        d.field("interactable", &Button::interactable);
        d.field("onClick", &Button::onClick);
        KeyBindings::describeKeys<Button>(d);
    }
};

} // namespace engine
