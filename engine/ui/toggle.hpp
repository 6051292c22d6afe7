#pragma once
// Toggle: an on/off switch. A press on it (the primary pointer going down on
// it, or a bound key or gamepad button going down) runs its onPress bindings;
// a click (a press released on it, or that key) then flips it, unless
// flipOnClick is off and its press bindings own its state. Its graphic (a
// check mark) is shown only while it is on.
#include "engine/core/describe.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/key_bindings.hpp"
#include "engine/ui/ui_component.hpp"

#include <string>
#include <vector>

namespace engine {

class Toggle : public UiComponent, public KeyBindings {
public:
    HADAL_COMPONENT(Toggle)

    bool interactable = true;                  // false: presses, keys and clicks pass it by
    bool flipOnClick = true;                   // false: a click never flips it
    Handle<Image> graphic;                     // enabled exactly while the toggle is on
    std::vector<MethodBinding> onValueChanged; // called in order after isOn changes
    std::vector<MethodBinding> onPress;        // called in order when it is pressed

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // Flips it, if it is live and interactable. True when it flipped.
    bool flip();
    // What a press does: runs the onPress bindings, if it is live and interactable; true when it did.
    bool press();
    // What a click does: flips it when flipOnClick is on. True when it flipped.
    bool click();

    void listSounds(std::vector<std::string>& paths) const override;

    template <class D>
    static void describe(D& d) {
        d.name("Toggle");
        d.field("interactable", &Toggle::interactable);
        d.field("isOn", &Toggle::isOn_);
        d.field("flipOnClick", &Toggle::flipOnClick);
        d.field("graphic", &Toggle::graphic);
        d.field("onValueChanged", &Toggle::onValueChanged);
        d.field("onPress", &Toggle::onPress);
        KeyBindings::describeKeys<Toggle>(d);
    }

    void attach() override;

private:
    void syncGraphic();
    bool isOn_ = false;
};

} // namespace engine
