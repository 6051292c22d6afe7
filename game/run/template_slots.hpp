#pragma once
// The 31 spawnable templates that the level director and SpeedControler both
// hold, each with the mover behaviour on it, under the same names and order.
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "game/run/speed.hpp"

#include <array>

namespace game {

struct TemplateSlot {
    const char* templateField;  // the template, set in the scene
    const char* behaviourField; // its mover, resolved on start
    float preset;               // the speed SpeedTest() restores
};

inline constexpr float kSlowPreset = 7.0f;
inline constexpr float kFastPreset = 10.7f;

inline constexpr std::array<TemplateSlot, 31> kTemplateSlots{{
    {"chil", "gren", kSlowPreset},         {"chil1", "gren1", kFastPreset},
    {"chil2", "gren2", kFastPreset},       {"chil3", "gren3", kFastPreset},
    {"chil4", "gren4", kFastPreset},       {"chil5", "gren5", kFastPreset},
    {"chil6", "gren6", kFastPreset},       {"chil7", "gren7", kFastPreset},
    {"chil8", "gren8", kFastPreset},       {"chil9", "gren9", kFastPreset},
    {"chil10", "gren10", kFastPreset},     {"chil11", "gren11", kFastPreset},
    {"chil12", "gren12", kFastPreset},     {"chil13", "gren13", kFastPreset},
    {"chil14", "gren14", kFastPreset},     {"chil15", "gren15", kFastPreset},
    {"chil16", "gren16", kFastPreset},     {"bullet", "bulletscript", kSlowPreset},
    {"fugu", "fish", kSlowPreset},         {"fugu1", "fish1", kSlowPreset},
    {"fugu2", "fish2", kSlowPreset},       {"kus", "fish3", kFastPreset},
    {"udilshik", "fish4", kFastPreset},    {"fastfish", "fish5", kSlowPreset},
    {"enemy1", "pirat1", kFastPreset},     {"enemy2", "pirat2", kFastPreset},
    {"fishenemy1", "shark1", kSlowPreset}, {"fishenemy2", "shark2", kSlowPreset},
    {"fishenemy3", "shark3", kSlowPreset}, {"hp", "healthhp", kFastPreset},
    {"coin", "money", kSlowPreset},
}};

struct TemplateSlots {
    std::array<engine::Handle<engine::GameObject>, 31> templates;
    std::array<engine::Handle<Speed>, 31> movers;

    // Resolves each template's mover in slot order; an empty slot stays none.
    void resolve() {
        for (std::size_t i = 0; i < templates.size(); ++i) {
            engine::GameObject* t = templates[i].get();
            movers[i].reset(t ? t->getComponent<Speed>() : nullptr);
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
