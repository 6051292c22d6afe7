#pragma once
// Component: a part attached to a GameObject. Built-in parts (colliders,
// animators, widgets...) and game behaviours both derive from it.
#include "engine/core/handle.hpp"
#include "engine/core/type_info.hpp"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Component {
public:
    Component() = default;
    // A copy belongs to no object until it is attached.
    Component(const Component&) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual const TypeInfo& type() const = 0;

    GameObject& gameObject() const { return *owner_; }
    GameObject* owner() const { return owner_; }
    Anchor* anchor() const;
    World& world() const; // asserts when the object is not in a world

    // Engine side of the life cycle, for built-in parts that join a system.
    // attach: the object became live for the first time. liveChanged: it was
    // deactivated or activated again. detach: it was removed or destroyed.
    virtual void attach() {}
    virtual void liveChanged(bool /*live*/) {}
    virtual void detach() {}

    // Adds the sounds (paths under assets/sounds, no ".json") this part may
    // play, so a scene load makes their clips before the scene starts.
    virtual void listSounds(std::vector<std::string>& /*paths*/) const {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool attached_ = false; // attach() has run
};

// Declares the type() override; put it in the public part of every component.
#define HADAL_COMPONENT(T) \
    const ::engine::TypeInfo& type() const override { return ::engine::typeOf<T>(); }

template <class T>
const TypeInfo& typeOf();

} // namespace engine
