/*
 * Adds the garage behaviour types to the given registry, one call per type, and keeps no state
 * itself. A new garage behaviour needs its header included above and a line of its own here to be
 * registered with them.
 */
#include "game/garage/garage_types.hpp"

#include "engine/core/type_registry.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/fleet_switch.hpp"
#include "game/garage/purchase.hpp"
#include "game/garage/selection.hpp"
#include "game/garage/shop_navigation.hpp"
#include "game/garage/wallet.hpp"

namespace game {

void registerGarageTypes(engine::TypeRegistry& types) {
    // wallet
    types.add<Money>();
    types.add<SaveCoint>();
    types.add<Main_menu_Bank>();
    types.add<OnlyMoney>();
    types.add<MaxScore>();
    // catalogue and purchase
    types.add<SceneActiveButton>();
    types.add<Array_Submarine>();
    types.add<Bay_Submatick>();
    types.add<LockAnimation>();
    types.add<SaveSubnatick>();
    // shop navigation
    types.add<Switch_Submarine>();
    types.add<Move_Shop>();
    types.add<List_Submarine_Shop>();
    // selection and the run's submarine sets
    types.add<ActiveButton>();
    types.add<SaveButton>();
    types.add<MenegerSkin>();
}

} // namespace game
