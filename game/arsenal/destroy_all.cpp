#include "game/arsenal/destroy_all.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/services/log.hpp"

namespace game {

void DestroyAll::SomeFunction() {
    if (nameTag.empty()) {
        world().log().warningf("DestroyAll on '{}': nameTag is not set; nothing is removed", gameObject().path());
        return;
    }
    // Lookups see live objects only, so anything inactive now stays.
    for (engine::GameObject* o : world().findAllByTag(nameTag)) world().remove(*o);
}

} // namespace game
