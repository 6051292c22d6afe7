#pragma once
// The 31 spawnable templates that the level director and SpeedControler both
// hold, each with the mover behaviour on it, under the same names and order.
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "game/run/speed.hpp"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace game {

struct TemplateSlot {
    const char* templateField;  // the template, set in the scene
    const char* behaviourField; // its mover, resolved on start
    const char* moverType;      // the type the mover must have (as registered); another kind is left alone
    float preset;               // the speed SpeedTest() restores
};

inline constexpr float kSlowPreset = 7.0f;
inline constexpr float kFastPreset = 10.7f;

inline constexpr std::array<TemplateSlot, 31> kTemplateSlots{{
    {"chil", "gren", "Gren", kSlowPreset},
    {"chil1", "gren1", "Gren", kFastPreset},
    {"chil2", "gren2", "Gren", kFastPreset},
    {"chil3", "gren3", "Gren", kFastPreset},
    {"chil4", "gren4", "Gren", kFastPreset},
    {"chil5", "gren5", "Gren", kFastPreset},
    {"chil6", "gren6", "Gren", kFastPreset},
    {"chil7", "gren7", "Gren", kFastPreset},
    {"chil8", "gren8", "Gren", kFastPreset},
    {"chil9", "gren9", "Gren", kFastPreset},
    {"chil10", "gren10", "Gren", kFastPreset},
    {"chil11", "gren11", "Gren", kFastPreset},
    {"chil12", "gren12", "Gren", kFastPreset},
    {"chil13", "gren13", "Gren", kFastPreset},
    {"chil14", "gren14", "Gren", kFastPreset},
    {"chil15", "gren15", "Gren", kFastPreset},
    {"chil16", "gren16", "Gren", kFastPreset},
    {"bullet", "bulletscript", "BulletScript", kSlowPreset},
    {"fugu", "fish", "Fugu_Up_down", kSlowPreset},
    {"fugu1", "fish1", "Fugu_Move", kSlowPreset},
    {"fugu2", "fish2", "EnemyFugu", kSlowPreset},
    {"kus", "fish3", "Fish_kus", kFastPreset},
    {"udilshik", "fish4", "Angler_skript", kFastPreset},
    {"fastfish", "fish5", "Fish_speed", kSlowPreset},
    {"enemy1", "pirat1", "Speed_Pirate", kFastPreset},
    {"enemy2", "pirat2", "PirateShoot", kFastPreset},
    {"fishenemy1", "shark1", "Shark_Defold", kSlowPreset},
    {"fishenemy2", "shark2", "Hammerhead_speed", kSlowPreset},
    {"fishenemy3", "shark3", "Shoot_Whale_Shark", kSlowPreset},
    {"hp", "healthhp", "Health_skript", kFastPreset},
    {"coin", "money", "Money_Skript", kSlowPreset},
}};

struct TemplateSlots {
    std::array<engine::Handle<engine::GameObject>, 31> templates;
    std::array<engine::Handle<Speed>, 31> movers;

    // Resolves each template's mover of its slot's type, in slot order; an
    // empty slot, or a template of another kind, stays none.
    void resolve() {
        for (std::size_t i = 0; i < templates.size(); ++i) {
            Speed* mover = nullptr;
            if (engine::GameObject* t = templates[i].get())
                for (const auto& c : t->components()) {
                    auto* s = dynamic_cast<Speed*>(c.get());
                    if (s && std::string_view(s->type().name) == kTemplateSlots[i].moverType) {
                        mover = s;
                        break;
                    }
                }
            movers[i].reset(mover);
        }
    }

    // Registers the template fields under their names for a behaviour type T with a `slots` member.
    template <class T, class D>
    static void describe(D& d) {
        describeAt<T>(d, std::make_index_sequence<31>{});
    }

private:
    template <class T, class D, std::size_t... I>
    static void describeAt(D& d, std::index_sequence<I...>) {
        (d.fieldRef(kTemplateSlots[I].templateField, [](T& t) -> auto& { return t.slots.templates[I]; }), ...);
    }
};

} // namespace game
