#pragma once
// Handles: references that can outlive their target and then read as none.
//
// Every object owns one Anchor; a handle counts a reference on it. When the
// object is removed the anchor says so at once; when it is destroyed the
// anchor forgets it and lives on until the last handle lets go. Single
// threaded by design, so the count is a plain integer.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

class GameObject;

struct Anchor {
    GameObject* object = nullptr; // null once destroyed
    uint32_t refs = 0;
    bool removed = false; // set when removal is requested

    void retain() { ++refs; }
    void release() {
        assert(refs > 0 && "Anchor released more often than retained");
        if (--refs == 0) delete this;
    }
    bool alive() const { return object != nullptr && !removed; }
};

// Old pointer -> new pointer for objects and components of a copied tree.
using RemapTable = std::unordered_map<const void*, void*>;

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(T* target) { reset(target); }
    Handle(const Handle& o) : anchor_(o.anchor_), target_(o.target_) {
        if (anchor_) anchor_->retain();
    }
    Handle(Handle&& o) noexcept : anchor_(o.anchor_), target_(o.target_) {
        o.anchor_ = nullptr;
        o.target_ = nullptr;
    }
    Handle& operator=(const Handle& o) {
        if (this != &o) {
            if (o.anchor_) o.anchor_->retain();
            drop();
            anchor_ = o.anchor_;
            target_ = o.target_;
        }
        return *this;
    }
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            drop();
            anchor_ = o.anchor_;
            target_ = o.target_;
            o.anchor_ = nullptr;
            o.target_ = nullptr;
        }
        return *this;
    }
    Handle& operator=(std::nullptr_t) {
        drop();
        return *this;
    }
    ~Handle() { drop(); }

    void reset(T* target) {
        Anchor* a = target ? target->anchor() : nullptr;
        if (a) a->retain();
        drop();
        anchor_ = a;
        target_ = target;
    }

    // The target, or none once it has been removed or destroyed.
    T* get() const { return anchor_ && anchor_->alive() ? target_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Dereferenced an empty handle; test it first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }

    // After a deep copy: point at the copy if the target was inside the copied tree.
    void remap(const RemapTable& table) {
        if (!target_) return;
        auto it = table.find(static_cast<const void*>(target_));
        if (it != table.end()) reset(static_cast<T*>(it->second));
    }

private:
    void drop() {
        if (anchor_) anchor_->release();
        anchor_ = nullptr;
        target_ = nullptr;
    }

    Anchor* anchor_ = nullptr;
    T* target_ = nullptr;
};

} // namespace engine
