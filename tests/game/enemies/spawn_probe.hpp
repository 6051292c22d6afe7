#pragma once
// What the shooters', hoppers' and puffers' tests share: a behaviour that
// rides on effect and projectile templates and notes, as each copy appears,
// where it is and what had happened so far; and a scratch controller.
#include "../support/run_world.hpp"

#include "game/run/player.hpp"

#include <string>
#include <vector>

namespace enemies_test {

struct Sighting {
    std::string label;
    std::size_t soundsBefore; // audio events recorded so far
    int32_t health;           // the first Player's health, -999 when there is none
    bool hazardThere;         // an object named "Hazard" still in the scene
    engine::Vec2 at;
    float rotation;
    bool root; // spawned with no parent
};

inline std::vector<Sighting>& sightings() {
    static std::vector<Sighting> s;
    return s;
}

class SpawnProbe : public engine::Behaviour {
public:
    HADAL_COMPONENT(SpawnProbe)
    std::string label;
    template <class D>
    static void describe(D& d) {
        d.name("SpawnProbe");
    }
    void onLoad() override {
        if (gameObject().isTemplate()) return;
        auto& audio = static_cast<engine::NullAudioBackend&>(world().audio().backend());
        game::Player* p = world().findObjectOfType<game::Player>();
        sightings().push_back({label, audio.events().size(), p ? p->health : -999,
                               world().findByName("Hazard") != nullptr, gameObject().position(),
                               gameObject().rotation(), gameObject().parent() == nullptr});
    }
};

// A template under `path` whose copies report their spawns under `label`.
inline engine::GameObject& probeTemplate(testing_support::RunWorld& run, const std::string& path,
                                         const std::string& name, const std::string& label) {
    engine::GameObject& t = run.templ(path, name);
    t.addComponent<SpawnProbe>().label = label;
    return t;
}

constexpr int32_t kStartHealth = 5;

// An object with a Player behaviour that stays where it is put.
inline game::Player& submarine(testing_support::RunWorld& run, const std::string& name, engine::Vec2 at,
                               const std::string& tag = "Player") {
    engine::GameObject& o = run.object(name, at, tag);
    auto& p = o.addComponent<game::Player>();
    p.health = kStartHealth;
    p.numOfHearts = 10;
    return p;
}

// Audio plays of the named cue object, in recorded order, as one letter each:
// `letters` maps cue name to letter; other sources are skipped. Sightings are
// woven in where they happened.
inline std::string trace(testing_support::RunWorld& run, const std::vector<std::pair<std::string, char>>& letters) {
    const auto& events = run.audio().events();
    std::string t;
    std::size_t next = 0;
    for (std::size_t i = 0; i <= events.size(); ++i) {
        for (; next < sightings().size() && sightings()[next].soundsBefore == i; ++next)
            t += sightings()[next].label;
        if (i == events.size() || events[i].kind != engine::AudioEvent::Kind::Play) continue;
        for (const auto& [cue, letter] : letters) {
            engine::GameObject* o = run.world.findByName(cue);
            if (o && o->getComponent<engine::AudioSource>()->voice() == events[i].voice) t += letter;
        }
    }
    return t;
}

} // namespace enemies_test
