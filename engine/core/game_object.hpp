#pragma once
// GameObject: a named, tagged node of a scene (or of a template) with a
// transform, children and components.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    Transform local;

    // --- activity -------------------------------------------------------
    bool activeSelf() const { return active_; }
    void setActive(bool active);
    // Live: in a world, it and every ancestor active, and not removed.
    bool live() const { return world_ && activeInHierarchy_ && !anchor_->removed; }
    bool removed() const { return anchor_->removed; }
    bool isTemplate() const { return template_; }
    World* world() const { return world_; }

    // --- tree -------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject& addChild(std::unique_ptr<GameObject> child);
    // Finds a descendant by a slash-separated path of names ("HUD/Score"); "" is this object.
    GameObject* findPath(const std::string& path) const;
    std::string path() const; // from the root, for messages
    // Calls f on this object and every descendant, parents before children.
    template <class F>
    void forEachInTree(F&& f) {
        f(*this);
        for (auto& ch : children_) ch->forEachInTree(f);
    }

    // --- components -------------------------------------------------------
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& addComponent(std::unique_ptr<Component> c);
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // The object's own component of type T (also on a template or an inactive object).
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Own object first, then parent, grandparent...; skips inactive ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (o->active_ && !o->removed())
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // Own object first, then depth-first among children; skips inactive objects.
    template <class T>
    T* getComponentInChildren() const {
        if (removed() || !active_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (ch->active_)
                if (T* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    // Calls the method registered under `name` on every component that has it; returns how many did.
    // A method that takes a sound clip is not called this way (see callMethodWith).
    int callMethod(const std::string& name);
    // What a call by name met: the methods called, and those of that name left
    // uncalled because the argument did not fit (a method that takes a clip
    // given none, or one that takes nothing given a clip).
    struct MethodCalls {
        int called = 0;
        int mismatched = 0;
    };
    // The same, passing `clip` (none: nullptr) to the methods that take one.
    MethodCalls callMethodWith(const std::string& name, const SoundClip* clip);

    // --- placement --------------------------------------------------------
    WorldPose worldPose() const;
    Vec2 position() const { return worldPose().position; }
    float rotation() const { return worldPose().rotation; }
    void setPosition(Vec2 worldPosition); // z is set to 0
    void setRotation(float worldDegrees);
    // Moves along the object's own axes (its world rotation), in world units.
    void translate(float dx, float dy);

    Anchor* anchor() const { return anchor_; }

    // --- engine internals -------------------------------------------------
    // Deep copy of this tree; handles into the tree are remapped to the copy.
    std::unique_ptr<GameObject> cloneTree() const;
    std::unique_ptr<GameObject> detachChild(GameObject* child);
    void markTemplate();

private:
    friend class World;
    friend struct Scene;
    std::unique_ptr<GameObject> cloneNode(RemapTable& table) const;
    void remapTree(const RemapTable& table);
    void refreshHierarchy(bool parentActive);

    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    bool loaded_ = false; // attach and on-load hooks have run
    World* world_ = nullptr;
    GameObject* parent_ = nullptr;
    Anchor* anchor_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
