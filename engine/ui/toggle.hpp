#pragma once
// Toggle: an on/off switch. A click flips it; its graphic (a check mark) is
// shown only while it is on.
#include "engine/core/describe.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_component.hpp"

#include <vector>

namespace engine {

class Toggle : public UiComponent {
public:
    HADAL_COMPONENT(Toggle)

    bool interactable = true;                  // false: presses pass it by
    Handle<Image> graphic;                     // enabled exactly while the toggle is on
    std::vector<MethodBinding> onValueChanged; // called in order after isOn changes

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // What a click does: flips it, if it is live and interactable. True when it flipped.
    bool flip();

    template <class D>
    static void describe(D& d) {
        d.name("Toggle");
        d.field("interactable", &Toggle::interactable);
        d.field("isOn", &Toggle::isOn_);
        d.field("graphic", &Toggle::graphic);
        d.field("onValueChanged", &Toggle::onValueChanged);
    }

    void attach() override;

private:
    void syncGraphic();
    bool isOn_ = false;
};

} // namespace engine
