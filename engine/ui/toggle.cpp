/*
 * Holds an on/off state that flip() and press() leave alone while the toggle is not interactable
 * or not in the UI. setIsOn() has no such check, so code can still switch a disabled toggle.
 */
#include "engine/ui/toggle.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) {
        // The state stays, but a graphic assigned or altered since is brought into line.
        syncGraphic();
        return;
    }
    isOn_ = on;
    syncGraphic();
    callBindings(onValueChanged, "onValueChanged");
}

bool Toggle::flip() {
    if (!interactable || !inUi()) return false;
    setIsOn(!isOn_);
    return true;
}

bool Toggle::press() {
    if (!interactable || !inUi()) return false;
    callBindings(onPress, "onPress");
    return true;
}

bool Toggle::click() { return flipOnClick && flip(); }

void Toggle::listSounds(std::vector<std::string>& paths) const {
    listBindingSounds(onValueChanged, paths);
    listBindingSounds(onPress, paths);
}

void Toggle::syncGraphic() {
    if (Image* g = graphic.get()) g->enabled = isOn_;
}

void Toggle::attach() {
    syncGraphic();
    UiComponent::attach();
}

} // namespace engine
