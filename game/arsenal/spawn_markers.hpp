#pragma once
// Small helpers of the supply line: markers that spawn a shootable object or
// an ammunition pickup where they stand when they start, and Destroy, which
// removes its own object a fixed time of game time after it starts.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "game/core/actions.hpp"

namespace game {

class Point : public engine::Behaviour {
public:
    HADAL_COMPONENT(Point)
    Template gear; // spawned at the marker, unturned

    template <class D>
    static void describe(D& d) {
        d.name("Point");
        d.field("gear", &Point::gear);
    }

    void onStart() override;
};

class PointBullet : public engine::Behaviour {
public:
    HADAL_COMPONENT(PointBullet)
    Template BulletAmmo; // the ammunition pickup, spawned at the marker, unturned

    template <class D>
    static void describe(D& d) {
        d.name("PointBullet");
        d.field("BulletAmmo", &PointBullet::BulletAmmo);
    }

    void onStart() override;
};

class Destroy : public engine::Behaviour {
public:
    HADAL_COMPONENT(Destroy)
    float destroyTime = 0; // seconds of scaled time from start to removal

    template <class D>
    static void describe(D& d) {
        d.name("Destroy");
        d.field("destroyTime", &Destroy::destroyTime);
        d.method("DestroyAmmo", &Destroy::DestroyAmmo);
    }

    void onStart() override;
    // Removes the object that carries this behaviour, with its children.
    void DestroyAmmo();
};

} // namespace game
