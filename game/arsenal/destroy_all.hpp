#pragma once
// DestroyAll: clears the field by removing every live object with one tag.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"

#include <string>

namespace game {

class DestroyAll : public engine::Behaviour {
public:
    HADAL_COMPONENT(DestroyAll)
    std::string nameTag;

    template <class D>
    static void describe(D& d) {
        d.name("DestroyAll");
        d.field("nameTag", &DestroyAll::nameTag);
        d.method("SomeFunction", &DestroyAll::SomeFunction);
    }

    void SomeFunction();
};

} // namespace game
