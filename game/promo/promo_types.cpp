/*
 * Adds the promotion's behaviours in one call, so registerTypes needs only this function and not
 * their headers.
 */
#include "game/promo/promo_types.hpp"

#include "engine/core/type_registry.hpp"
#include "game/promo/banner.hpp"
#include "game/promo/check_banner.hpp"
#include "game/promo/random_number.hpp"

namespace game {

void registerPromoTypes(engine::TypeRegistry& types) {
    types.add<Banner>();
    types.add<CheckBanner>();
    types.add<RandomNumber>();
}

} // namespace game
