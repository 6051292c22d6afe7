/*
 * Turns a component's static describe function into a TypeInfo, so the engine can load, copy and
 * call the component without knowing its concrete type. typeOf builds that record on first use: it
 * runs T::describe with a Describer, which stores fields and methods as closures that cast a
 * Component back to T, then adds the factories and, for behaviours, the hook mask. The casts are
 * unchecked, so a record may be used only with components of its own type.
 */
#pragma once
// Registration of a component's designer fields and callable methods.
//
//   struct Parallax : engine::Behaviour {
//       HADAL_COMPONENT(Parallax)
//       float speed = 0;
//       template <class D> static void describe(D& d) {
//           d.name("Parallax");
//           d.field("speed", &Parallax::speed);
//       }
//   };
//
// A derived type calls its base's describe first to inherit its fields.
#include "engine/core/behaviour.hpp"
#include "engine/core/type_info.hpp"
#include "engine/data/field_rules.hpp"
#include "engine/data/field_traits.hpp"

#include <type_traits>
#include <vector>

namespace engine {

// T stays the type being registered even while a base's describe runs, so inherited members are
// also reached through T.
template <class T>
class Describer {
public:
    explicit Describer(TypeInfo& info) : info_(info) {}

    // The last name given wins, so a derived type must set its own after calling its base's
    // describe.
    void name(const char* n) { info_.name = n; }

    template <class Owner, class M>
    void field(const char* fieldName, M Owner::*member) {
        add(makeField(fieldName, member));
    }

    // A list field with a length rule: engine::exactly(9), engine::nonEmpty().
    template <class Owner, class M>
    void field(const char* fieldName, M Owner::*member, ListLength rule) {
        static_assert(isVector<M>::value, "a length rule is for list fields");
        FieldInfo f = makeField(fieldName, member);
        // The name is copied into a string so the closure does not depend on the caller's pointer
        // staying valid.
        f.check = [member, rule, n = std::string(fieldName)](const Component& c) {
            return rule.violation(n, (static_cast<const T&>(c).*member).size());
        };
        add(std::move(f));
    }

    // A field reached through an accessor, for elements of arrays:
    //   d.fieldRef("chil1", [](Spawner& s) -> auto& { return s.templates[1]; });
    template <class Get>
    void fieldRef(const char* fieldName, Get get) {
        using M = std::remove_reference_t<decltype(get(std::declval<T&>()))>;
        // M is the accessor's result without its reference, which selects the traits; load writes
        // through that reference straight into the component.
        FieldInfo f;
        f.name = fieldName;
        f.typeName = FieldTraits<M>::typeName();
        f.load = [get](Component& c, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
            FieldTraits<M>::load(get(static_cast<T&>(c)), j, ctx, path);
        };
        // For plain values remap stays empty, and GameObject::remapTree skips the field.
        if constexpr (FieldTraits<M>::kHoldsHandles) {
            f.remap = [get](Component& c, const RemapTable& table) { FieldTraits<M>::remap(get(static_cast<T&>(c)), table); };
        }
        info_.fields.push_back(std::move(f));
    }

    template <class Owner>
    void method(const char* methodName, void (Owner::*m)()) {
        static_assert(std::is_base_of_v<Owner, T>, "method of an unrelated type");
        MethodInfo info;
        info.name = methodName;
        info.call = [m](Component& c) { (static_cast<T&>(c).*m)(); };
        info_.methods.push_back(std::move(info));
    }

    // A method a binding calls with a sound clip: `void PlayAudio(const engine::SoundClip&)`.
    template <class Owner>
    void method(const char* methodName, void (Owner::*m)(const SoundClip&)) {
        static_assert(std::is_base_of_v<Owner, T>, "method of an unrelated type");
        MethodInfo info;
        info.name = methodName;
        // Filling callWithClip instead of call is what makes takesClip() true, which
        // callMethodWith uses to match a method to its argument.
        info.callWithClip = [m](Component& c, const SoundClip& clip) { (static_cast<T&>(c).*m)(clip); };
        info_.methods.push_back(std::move(info));
    }

private:
    template <class M>
    struct isVector : std::false_type {};
    template <class X>
    struct isVector<std::vector<X>> : std::true_type {};

    template <class Owner, class M>
    static FieldInfo makeField(const char* fieldName, M Owner::*member) {
        // A pointer to an inherited member has the base as its Owner, so a base of T must be
        // accepted here.
        static_assert(std::is_base_of_v<Owner, T>, "field of an unrelated type");
        FieldInfo f;
        f.name = fieldName;
        f.typeName = FieldTraits<M>::typeName();
        f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
            FieldTraits<M>::load(static_cast<T&>(c).*member, j, ctx, path);
        };
        if constexpr (FieldTraits<M>::kHoldsHandles) {
            f.remap = [member](Component& c, const RemapTable& table) {
                FieldTraits<M>::remap(static_cast<T&>(c).*member, table);
            };
        }
        return f;
    }

    // Replaces in place: if a base registers a and b and the derived type registers a again, the
    // list stays a, b with the new a.
    void add(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                existing = std::move(f); // a derived type may re-register a base field
                return;
            }
        info_.fields.push_back(std::move(f));
    }

    // Borrowed from typeOf's initialiser, so a Describer must not outlive that call.
    TypeInfo& info_;
};

// While T merely inherits a hook, &T::hook is a pointer to a member of Behaviour; an override in T
// or in a class between changes that type. The override must be accessible and not overloaded, or
// the expression does not compile.
#define HADAL_HOOK_OVERRIDDEN(T, hook, sig) (!std::is_same_v<decltype(&T::hook), sig(Behaviour::*)>)

template <class T>
const TypeInfo& typeOf() {
    // A static local gives each type one record at one address, which TypeRegistry stores and
    // compares.
    static const TypeInfo info = [] {
        TypeInfo t;
        Describer<T> d(t);
        T::describe(d);
        t.create = [] { return std::unique_ptr<Component>(new T()); };
        // Component's copy constructor leaves the owner null and attached_ false, so the copy
        // starts unattached whatever state the source is in.
        t.clone = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
        // Must be a constexpr branch: other components have no such hooks to name.
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            using V = void();
            using VC = void(Collider&);
            using VD = void(const DragEvent&);
            t.isBehaviour = true;
            // Each override sets one bit: onStart and eachFrame together give 2 | 4 = 6.
            // World::enlist reads the mask to pick the lists a behaviour joins.
            t.hooks |= HADAL_HOOK_OVERRIDDEN(T, onLoad, V) ? uint32_t(HookLoad) : 0u;
            t.hooks |= HADAL_HOOK_OVERRIDDEN(T, onStart, V) ? uint32_t(HookStart) : 0u;
            t.hooks |= HADAL_HOOK_OVERRIDDEN(T, eachFrame, V) ? uint32_t(HookEachFrame) : 0u;
            t.hooks |= HADAL_HOOK_OVERRIDDEN(T, eachPhysicsStep, V) ? uint32_t(HookEachPhysicsStep) : 0u;
            t.hooks |= HADAL_HOOK_OVERRIDDEN(T, onContactBegin, VC) ? uint32_t(HookContactBegin) : 0u;
            t.hooks |= HADAL_HOOK_OVERRIDDEN(T, whileInContact, VC) ? uint32_t(HookWhileInContact) : 0u;
            t.hooks |= HADAL_HOOK_OVERRIDDEN(T, onContactEnd, VC) ? uint32_t(HookContactEnd) : 0u;
            t.hooks |= HADAL_HOOK_OVERRIDDEN(T, onDragBegin, VD) ? uint32_t(HookDragBegin) : 0u;
            t.hooks |= HADAL_HOOK_OVERRIDDEN(T, onDrag, VD) ? uint32_t(HookDrag) : 0u;
            t.hooks |= HADAL_HOOK_OVERRIDDEN(T, onQuit, V) ? uint32_t(HookQuit) : 0u;
        }
        return t;
    }();
    return info;
}

#undef HADAL_HOOK_OVERRIDDEN

} // namespace engine
