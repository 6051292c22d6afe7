/*
 * Hooks append "label.hook" lines to one shared list, so a test can compare the exact order of
 * calls across objects. The describe functions tie the fields to their JSON keys, which lets scene
 * files set labels, values and references. The list lasts for the whole process and must be
 * emptied between tests.
 */
#pragma once
// A behaviour that writes every hook it receives into a shared journal.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"

#include <string>
#include <vector>

namespace testing_support {

// The function-local static gives one list to all files that include this header.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public engine::Behaviour {
public:
    HADAL_COMPONENT(Recorder)
    std::string label = "?";
    int32_t value = 0;
    engine::Handle<engine::GameObject> target;
    std::vector<engine::Handle<engine::GameObject>> variants;

    template <class D>
    static void describe(D& d) {
        d.name("Recorder");
        d.field("label", &Recorder::label);
        d.field("value", &Recorder::value);
        d.field("target", &Recorder::target);
        d.field("variants", &Recorder::variants);
        d.method("Ping", &Recorder::Ping);
    }

    void onLoad() override { journal().push_back(label + ".load"); }
    void onStart() override { journal().push_back(label + ".start"); }
    void eachFrame() override { journal().push_back(label + ".frame"); }
    void onQuit() override { journal().push_back(label + ".quit"); }
    void Ping() { journal().push_back(label + ".ping"); }
};

// Also records physics steps, with the frame time they see.
class StepRecorder : public Recorder {
public:
    HADAL_COMPONENT(StepRecorder)
    template <class D>
    static void describe(D& d) {
        // The base call registers the inherited fields and Ping. The name must be set after it, or
        // the type would stay registered as "Recorder".
        Recorder::describe(d);
        d.name("StepRecorder");
    }
    void eachPhysicsStep() override {
        journal().push_back(label + ".step");
        // Reads the clock during the step, because deltaTime() has a different value outside
        // steps.
        stepTimes.push_back(world().clock().deltaTime());
    }
    std::vector<float> stepTimes;
};

inline engine::WorldOptions testOptions(const std::string& fixture = "core_assets") {
    engine::WorldOptions o;
    o.assetsRoot = std::string(HADAL_TEST_FIXTURES) + "/" + fixture;
    o.captureLog = true;
    return o;
}

} // namespace testing_support
