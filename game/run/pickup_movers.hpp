#pragma once
// The three pickups that scroll in: ammunition, coins and repair kits. They
// only move; the rule that picks one up recognises it by its type and removes it.
#include "game/run/speed.hpp"

namespace game {

class ScrollingPickup : public Speed {
public:
    void eachFrame() override { scrollLeft(); }
};

// Ammunition, picked up by the gun.
class BulletScript : public ScrollingPickup {
public:
    HADAL_COMPONENT(BulletScript)
    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("BulletScript");
    }
};

// A coin, collected by the coin counter's area.
class Money_Skript : public ScrollingPickup {
public:
    HADAL_COMPONENT(Money_Skript)
    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Money_Skript");
    }
};

// A repair kit, picked up by the submarine.
class Health_skript : public ScrollingPickup {
public:
    HADAL_COMPONENT(Health_skript)
    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Health_skript");
    }
};

} // namespace game
