/*
 * Lets UI tests check behaviour by comparing lines of text. Bound methods and drag hooks append to
 * one shared journal, and take() hands the lines over and empties it. A typical test on UiWorld
 * makes a canvas, hangs elements or buttons on it, feeds input, runs a frame and compares take()
 * with the lines it expects. The journal outlives each world, so the UiWorld constructor clears
 * it, and tests without that fixture must do so themselves.
 */
#pragma once
// A world with helpers to build screens in code, and behaviours that write
// what they receive into a journal.
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_testing {

// The static lives in an inline function, so all test files linked into one program share a single
// journal.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// The copy is made before the clear, so each call returns just the lines written since the last
// one.
inline std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
}

using Lines = std::vector<std::string>;

// Bound methods write "<label>.<method>".
class Probe : public engine::Behaviour {
public:
    HADAL_COMPONENT(Probe)
    std::string label = "?";
    template <class D>
    static void describe(D& d) {
        d.name("UiProbe");
        d.field("label", &Probe::label);
        // Bindings hold a method's name as a string, so the names tests pass to bind() have to
        // match the ones listed here.
        d.method("First", &Probe::First);
        d.method("Second", &Probe::Second);
    }
    void First() { journal().push_back(label + ".First"); }
    void Second() { journal().push_back(label + ".Second"); }
};

// Records drag hooks with their events.
class DragProbe : public engine::Behaviour {
public:
    HADAL_COMPONENT(DragProbe)
    template <class D>
    static void describe(D& d) {
        d.name("UiDragProbe");
    }
    void onDragBegin(const engine::DragEvent& e) override {
        journal().push_back("dragBegin");
        // Pushed together with the journal line, so without a clear in between the nth event
        // belongs to the nth drag line.
        events.push_back(e);
    }
    void onDrag(const engine::DragEvent& e) override {
        journal().push_back("drag");
        events.push_back(e);
    }
    std::vector<engine::DragEvent> events;
};

inline engine::WorldOptions uiOptions() {
    engine::WorldOptions o;
    o.assetsRoot = HADAL_TEST_FIXTURES "/ui_assets";
    o.captureLog = true;
    return o;
}

// The binding names an object and a method but no component, so the method is looked for on the
// object as a whole.
inline engine::MethodBinding bind(engine::GameObject& o, const std::string& method) {
    engine::MethodBinding b;
    b.object.reset(&o);
    b.method = method;
    return b;
}

class UiWorld : public ::testing::Test {
protected:
    UiWorld() : world(uiOptions()) {
        world.types().add<Probe>();
        world.types().add<DragProbe>();
        journal().clear();
    }

    engine::Input& input() { return world.ui().input(); }
    void frame() { world.frame(1.0f / 60); }

    engine::GameObject& canvas(const std::string& name, int32_t sortOrder = 0) {
        engine::GameObject& c = world.createObject(name);
        c.addComponent<engine::Canvas>().sortOrder = sortOrder;
        return c;
    }
    // An element at (x, y) with size (w, h) in canvas units, measured from the parent's lower-left corner.
    engine::GameObject& element(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        engine::GameObject& o = parent.addChild(std::make_unique<engine::GameObject>(name));
        auto& rt = o.addComponent<engine::RectTransform>();
        // With both anchors and the pivot at the lower-left corner, anchoredPosition is the offset
        // of that corner and sizeDelta is the full size. An element at (10, 20) sized (100, 50)
        // spans x 10 to 110 and y 20 to 70 of its parent.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        return o;
    }
    // A button whose clicks call `label`.First then `label`.Second on a probe object of its own.
    engine::Button& button(engine::GameObject& parent, const std::string& label, float x, float y, float w, float h) {
        // The probe sits on an object made through the world, not under the button, so it takes no
        // part in the canvas layout.
        engine::GameObject& target = world.createObject(label + "Target");
        target.addComponent<Probe>().label = label;
        engine::Button& b = element(parent, label, x, y, w, h).addComponent<engine::Button>();
        b.onClick = {bind(target, "First"), bind(target, "Second")};
        return b;
    }
    // Press and release both arrive before one frame, so a whole click needs a single call.
    void tap(engine::Vec2 p) {
        input().pointerDown(p);
        input().pointerUp(p);
        frame();
    }

    engine::World world;
};

} // namespace ui_testing
