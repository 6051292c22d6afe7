#pragma once
// Player_Tag: switches the submarine's tag for the protection bubble. Every
// contact rule keyed on "Player" ignores the submarine while it is "Protected".
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"

namespace game {

class Player_Tag : public engine::Behaviour {
public:
    HADAL_COMPONENT(Player_Tag)

    template <class D>
    static void describe(D& d) {
        d.name("Player_Tag");
        d.method("TagPlayer", &Player_Tag::TagPlayer);
        d.method("TagProtect", &Player_Tag::TagProtect);
    }

    void TagPlayer();
    void TagProtect();
};

} // namespace game
