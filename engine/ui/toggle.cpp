#include "engine/ui/toggle.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) {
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

void Toggle::syncGraphic() {
    if (Image* g = graphic.get()) g->enabled = isOn_;
}

void Toggle::attach() {
    syncGraphic();
    UiComponent::attach();
}

} // namespace engine
