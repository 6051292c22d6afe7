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
        if (target->callMethod(b.method) == 0 && owner() && owner()->world())
            owner()->world()->log().warningf("{} on '{}': {} calls '{}' on '{}', which has no such method", type().name,
                                             owner()->path(), field, b.method, target->path());
    }
}

} // namespace engine
