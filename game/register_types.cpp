#include "game/register_types.hpp"

#include "engine/core/type_registry.hpp"
#include "game/run/money_meneger.hpp"
#include "game/run/parallax.hpp"
#include "game/run/pickup_movers.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/speed_controler.hpp"

namespace game {

void registerTypes(engine::TypeRegistry& types) {
    types.add<Speed>();
    types.add<BulletScript>();
    types.add<Money_Skript>();
    types.add<Health_skript>();
    types.add<Parallax>();
    types.add<Wreckage>();
    types.add<SpeedControler>();
    types.add<ScoreMeneger>();
    types.add<MoneyMeneger>();
}

} // namespace game
