#pragma once
// The keys and gamepad buttons a pressable widget answers to, shared by
// Button and Toggle so both listen the same way: names match whatever their
// case, and a widget counts as held while any of them is held.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Input;

class KeyBindings {
public:
    std::vector<std::string> keys;           // "Up", "W", "Space", "E", "Escape"...
    std::vector<std::string> gamepadButtons; // "DPadUp", "A", "Start"...

    bool listensToKey(std::string_view name) const;
    bool listensToGamepad(std::string_view name) const;
    bool listensTo(std::string_view name, bool gamepad) const {
        return gamepad ? listensToGamepad(name) : listensToKey(name);
    }
    // Some bound key or gamepad button is held.
    bool boundHeld(const Input& in) const;

    // Registers the two lists under their designer names on the widget T.
    template <class T, class D>
    static void describeKeys(D& d) {
        d.field("keys", &T::keys);
        d.field("gamepadButtons", &T::gamepadButtons);
    }
};

} // namespace engine
