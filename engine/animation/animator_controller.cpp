/*
 * Turns a controller's JSON into an AnimatorController whose transitions name states and
 * parameters by index, so the Animator can test them without looking up names.
 * parseAnimatorController reads parameters, then states, then the entry, then transitions; the
 * order matters because names are resolved against the lists filled so far. Each transition ends
 * up in anyState or in its source state's own list. Bad input is reported at the JSON value that
 * caused it. listEvents walks a finished controller and collects its clips' events.
 */
#include "engine/animation/animator_controller.hpp"

#include "engine/data/json_reader.hpp"
#include "engine/data/load_context.hpp"

#include <algorithm>

namespace engine {

// Linear search, -1 for no match. Transitions and the Animator's values_ use these indices, so
// parameters must keep their order once parsed.
int AnimatorController::parameterIndex(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Relies on fail leaving by exception: past the first check, i is a valid index.
int parameterOfKind(const AnimatorController& c, const JsonReader& r, ParameterKind kind, const std::string& name) {
    const int i = c.parameterIndex(name);
    const char* wanted = kind == ParameterKind::Trigger ? "trigger" : "bool";
    if (i < 0) r.fail("no parameter '" + name + "' in this controller's parameters");
    if (c.parameters[static_cast<std::size_t>(i)].kind != kind) r.fail("parameter '" + name + "' is not a " + wanted);
    return i;
}

int stateNamed(const AnimatorController& c, const JsonReader& r, const std::string& name) {
    const int i = c.stateIndex(name);
    if (i < 0) r.fail("no state '" + name + "'");
    return i;
}

void parseState(AnimatorController& c, const std::string& name, const JsonReader& r, LoadContext& ctx,
                const ClipSource& clips) {
    r.expectKeys({"clip", "speed"}, "a state");
    AnimatorState s;
    s.name = name;
    const JsonReader clip = r.required("clip");
    if (clip.isString()) {
        const std::string clipPath = clip.asString();
        // An empty path is not looked up and ends in the same error as a path without a file.
        s.clip = clipPath.empty() ? nullptr : clips(clipPath);
        if (!s.clip) clip.fail("no clip '" + clipPath + "' (looked for animations/" + clipPath + ".json)");
    } else if (clip.isObject()) {
        // An inline clip has no file of its own, so it is identified by controller and state, such
        // as camera/controller#Shake.
        s.clip = std::make_shared<const AnimationClip>(parseAnimationClip(clip.json(), c.path + "#" + name, ctx, clip.path()));
    } else {
        clip.failType("a clip path or a clip object");
    }
    if (auto speed = r.member("speed")) {
        s.speed = speed->asFloat();
        // A negative speed would take the clip time below 0, which Animator::update neither wraps
        // nor clamps; 0 holds the clip where it is.
        if (s.speed < 0) speed->fail("a state's speed is 0 or more");
    }
    c.states.push_back(std::move(s));
}

void parseTransition(AnimatorController& c, const JsonReader& r) {
    r.expectKeys({"from", "to", "trigger", "bools", "atEnd"}, "a transition");
    AnimatorTransition t;
    const JsonReader fromAt = r.required("from");
    const std::string from = fromAt.asString();
    // -1 stands for any state and selects the anyState list below. It cannot clash with a real
    // index, and a state called "any" is rejected while states are parsed.
    const int fromState = from == "any" ? -1 : stateNamed(c, fromAt, from);
    const JsonReader to = r.required("to");
    t.to = stateNamed(c, to, to.asString());
    if (auto trigger = r.member("trigger")) t.trigger = parameterOfKind(c, *trigger, ParameterKind::Trigger, trigger->asString());
    if (auto bools = r.member("bools")) {
        bools->expectObject("an object of bool parameters and values");
        bools->forEachMember([&](const std::string& key, const JsonReader& value) {
            const int p = parameterOfKind(c, value, ParameterKind::Bool, key);
            t.bools.emplace_back(p, value.asBool());
        });
    }
    t.atEnd = r.boolOr("atEnd", false);
    // Without a condition Animator::holds would be true on every update and the transition would
    // fire at once.
    if (t.trigger < 0 && t.bools.empty() && !t.atEnd) r.fail("a transition needs a trigger, bools or \"atEnd\": true");
    // Appending keeps the file order, which decides the winner when several transitions hold.
    if (fromState < 0)
        c.anyState.push_back(std::move(t));
    else
        c.states[static_cast<std::size_t>(fromState)].transitions.push_back(std::move(t));
}

} // namespace

AnimatorController parseAnimatorController(const nlohmann::json& j, const std::string& path, LoadContext& ctx,
                                           const ClipSource& clips) {
    AnimatorController c;
    c.path = path;
    c.file = ctx.file();
    const JsonReader r(j, ctx.file());
    r.expectKeys({"parameters", "entry", "states", "transitions"}, "a controller");

    if (auto params = r.member("parameters")) {
        params->expectObject("an object of parameter names and kinds");
        params->forEachMember([&](const std::string& key, const JsonReader& value) {
            const std::string kind = value.asString();
            AnimatorParameter p;
            p.name = key;
            if (kind == "trigger")
                p.kind = ParameterKind::Trigger;
            else if (kind == "bool")
                p.kind = ParameterKind::Bool;
            else
                value.failType("\"trigger\" or \"bool\"");
            c.parameters.push_back(std::move(p));
        });
    }

    const JsonReader states = r.required("states");
    states.expectObject("an object of states by name");
    if (states.size() == 0) states.fail("a controller needs at least one state");
    states.forEachMember([&](const std::string& key, const JsonReader& value) {
        if (key == "any") value.fail("\"any\" names every state in transitions; pick another name");
        parseState(c, key, value, ctx, clips);
    });

    const JsonReader entry = r.required("entry");
    c.entry = stateNamed(c, entry, entry.asString());

    // Read after the states, since a transition may lead to one written later in the file and is
    // stored inside its source state.
    if (auto ts = r.member("transitions")) {
        ts->expectArray("a list of transitions");
        ts->forEachElement([&](std::size_t, const JsonReader& t) { parseTransition(c, t); });
    }
    return c;
}
std::vector<AnimationEventRef> listEvents(const AnimatorController& controller) {
    std::vector<AnimationEventRef> out;
    std::vector<const AnimationClip*> seen;
    for (const auto& s : controller.states) {
        const AnimationClip* clip = s.clip.get();
        // Clips are compared by address: states sharing one clip object list its events once,
        // while inline clips are separate objects and are each listed.
        if (!clip || std::find(seen.begin(), seen.end(), clip) != seen.end()) continue;
        seen.push_back(clip);
        for (const auto& e : clip->events) out.push_back({clip->name, e.time, e.method});
    }
    return out;
}

} // namespace engine
