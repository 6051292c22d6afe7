/*
 * Counts a coin on contact and copies the count to the label each frame.
 */
#include "game/run/money_meneger.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/run/pickup_movers.hpp"

#include <string>

namespace game {

void MoneyMeneger::eachFrame() {
    if (engine::Text* t = moneyCount.get()) t->text = std::to_string(TemporaryCoin);
}

void MoneyMeneger::onContactBegin(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.getComponent<Money_Skript>()) return;
    // The effect is optional and appears at the collector's position, not the coin's; the coin
    // counts either way.
    if (engine::GameObject* effect = coin.get()) world().spawn(*effect, gameObject().position());
    TemporaryCoin += 1;
    world().remove(o);
}

} // namespace game
