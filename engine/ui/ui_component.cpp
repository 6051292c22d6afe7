/*
 * Enters a widget in the world's UiSystem while its object is live, and runs the method bindings
 * widgets hold. attach() joins only if the object is already live; otherwise liveChanged() does it
 * later. Their calls may overlap, as may those of liveChanged(false) and detach(), because add()
 * and remove() ignore a part already in the wanted state.
 */
#include "engine/ui/ui_component.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void UiComponent::attach() {
    if (owner()->live()) world().ui().add(*this);
}

void UiComponent::liveChanged(bool live) {
    if (live)
        world().ui().add(*this);
    else
        world().ui().remove(*this);
}

void UiComponent::detach() { world().ui().remove(*this); }

void UiComponent::callBindings(const std::vector<MethodBinding>& bindings, const char* field) const {
    const std::vector<MethodBinding> calls = bindings;
    for (const MethodBinding& b : calls) {
        GameObject* target = b.object.get();
        if (!target) continue; // its object is gone: nothing to call
        const std::string targetPath = target->path(); // the call may destroy the target
        const GameObject::MethodCalls r = b.invoke();
        // A call that got through counts as success, so a mismatch counted in the same invoke goes
        // unreported.
        if (r.called > 0 || !owner() || !owner()->world()) continue;
        Log& log = owner()->world()->log();
        if (r.mismatched == 0) {
            log.warningf("{} on '{}': {} calls '{}' on '{}', which has no such method", type().name, owner()->path(),
                         field, b.method, targetPath);
        } else if (warned_.insert(fmt::format("{} {} {} {}", field, targetPath, b.method, b.clip.path)).second) {
            // Reached once per combination of field, target path, method and clip, since insert()
            // reports a repeat as already present; the same method with another clip is logged
            // separately.
            if (b.hasClip())
                log.warningf("{} on '{}': {} passes clip '{}' to '{}' on '{}', which takes no clip; not called",
                             type().name, owner()->path(), field, b.clip.path, b.method, targetPath);
            else
                log.warningf("{} on '{}': {} calls '{}' on '{}' without the clip it takes; not called", type().name,
                             owner()->path(), field, b.method, targetPath);
        }
    }
}

void UiComponent::listBindingSounds(const std::vector<MethodBinding>& bindings, std::vector<std::string>& paths) {
    for (const MethodBinding& b : bindings)
        if (b.hasClip()) paths.push_back(b.clip.path);
}

} // namespace engine
