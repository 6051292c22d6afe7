#pragma once
// The movers workload: the engine's scale benchmark, shared with a peer
// engine so that contact counts compare. A 20 x 10 field, 10 static counting
// areas of 1 x 1, N movers of 0.5 x 0.5 on a layer that does not meet itself,
// moving left by speed x frame time and jumping right by 20 when x < 0.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"

#include <cstdint>
#include <memory>

namespace movers {

class Mover : public engine::Behaviour {
public:
    HADAL_COMPONENT(Mover)
    float speed = 1;
    template <class D>
    static void describe(D& d) {
        d.name("Mover");
        d.field("speed", &Mover::speed);
    }
    void eachFrame() override {
        engine::Transform& t = gameObject().local;
        t.x -= speed * world().clock().deltaTime();
        if (t.x < 0) t.x += 20;
    }
};

class CountingArea : public engine::Behaviour {
public:
    HADAL_COMPONENT(CountingArea)
    int64_t* total = nullptr;
    template <class D>
    static void describe(D& d) {
        d.name("CountingArea");
    }
    void onContactBegin(engine::Collider&) override { ++*total; }
};

// s = (s * 1103515245 + 12345) mod 2^31, r = s / 2^31
struct Lcg {
    uint64_t s = 12345;
    float next() {
        s = (s * 1103515245u + 12345u) % 2147483648u;
        return static_cast<float>(static_cast<double>(s) / 2147483648.0);
    }
};

constexpr int kFrames = 3600;
constexpr float kFrameTime = 1.0f / 60.0f;

struct Workload {
    std::unique_ptr<engine::World> world;
    int64_t contactBegins = 0;

    explicit Workload(int movers) {
        engine::WorldOptions o;
        o.captureLog = true;
        world = std::make_unique<engine::World>(std::move(o));
        auto& layers = world->physics().layers();
        const int moverLayer = layers.layerIndex("Movers");
        layers.setMeets(moverLayer, moverLayer, false);
        Lcg rng;
        for (int i = 0; i < 10; ++i) {
            auto& area = world->createObject("Area");
            const float x = 1 + rng.next() * 18;
            const float y = 1 + rng.next() * 8;
            area.local.x = x;
            area.local.y = y;
            auto& c = area.addComponent<engine::Collider>();
            c.size = {1, 1};
            c.layer = "Areas";
            area.addComponent<CountingArea>().total = &contactBegins;
        }
        for (int i = 0; i < movers; ++i) {
            auto o = std::make_unique<engine::GameObject>("Mover");
            o->local.x = rng.next() * 20;
            o->local.y = rng.next() * 10;
            o->addComponent<Mover>().speed = 1 + rng.next() * 3;
            auto& c = o->addComponent<engine::Collider>();
            c.size = {0.5f, 0.5f};
            c.layer = "Movers";
            o->addComponent<engine::Rigidbody>();
            world->addToScene(std::move(o));
        }
    }

    void frame() { world->frame(kFrameTime); }
    void run(int frames = kFrames) {
        for (int i = 0; i < frames; ++i) frame();
    }
};

} // namespace movers
