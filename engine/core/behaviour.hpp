#pragma once
// Behaviour: the component game code derives from. Override only the hooks
// you need, as public members; only types that override a hook are put on
// that hook's list, so nothing calls empty virtuals every frame.
#include "engine/core/component.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/drag_event.hpp"

#include <functional>

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled(o.enabled) {}

    bool enabled = true;

    virtual void onLoad() {}
    virtual void onStart() {}
    virtual void eachFrame() {}
    virtual void eachPhysicsStep() {}
    virtual void onContactBegin(Collider& /*other*/) {}
    virtual void whileInContact(Collider& /*other*/) {}
    virtual void onContactEnd(Collider& /*other*/) {}
    virtual void onDragBegin(const DragEvent&) {}
    virtual void onDrag(const DragEvent&) {}
    virtual void onQuit() {}

    // Active and enabled on a live object: receives hooks.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Delayed call: runs fn after `seconds` of scaled time, unless this object is removed first.
    void invoke(std::function<void()> fn, float seconds);
    template <class T>
    void invoke(void (T::*method)(), float seconds) {
        T* self = static_cast<T*>(this);
        invoke([self, method] { (self->*method)(); }, seconds);
    }
    // Waiting routine: runs now up to its first wait; dies with this object.
    void startRoutine(Routine routine);

private:
    friend class World;
    bool started_ = false;
    bool startQueued_ = false;
};

} // namespace engine
