#pragma once
// UiComponent: the base of every screen part (canvas, rect transform, widgets).
// It joins the world's UiSystem while its object is live, so hit tests and the
// front end's drawing only ever see live parts.
#include "engine/core/component.hpp"
#include "engine/data/method_binding.hpp"

#include <set>
#include <string>
#include <vector>

namespace engine {

class UiComponent : public Component {
public:
    UiComponent() = default;
    UiComponent(const UiComponent& o) : Component(o) {} // a copy joins when its own object goes live

    void attach() override;
    void liveChanged(bool live) override;
    void detach() override;

    // In the UiSystem: attached, live and not removed.
    bool inUi() const { return inUi_; }

protected:
    // Calls each binding in order on a copy of the list (a bound method may
    // edit it). A binding whose method nobody on its object has is logged:
    // it is a content mistake the asset checker also reports.
    // A binding whose argument does not fit its method (a clip given to a
    // method that takes none, or none to one that takes a clip) is skipped and
    // logged once: pressing again must not flood the log.
    void callBindings(const std::vector<MethodBinding>& bindings, const char* field) const;
    // Adds the clips these bindings pass.
    static void listBindingSounds(const std::vector<MethodBinding>& bindings, std::vector<std::string>& paths);

private:
    friend class UiSystem;
    bool inUi_ = false;
    mutable std::set<std::string> warned_; // mismatched bindings already logged
};

} // namespace engine
