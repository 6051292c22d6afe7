#include "engine/animation/animator_controller.hpp"

#include "engine/animation/animation_json.hpp"

#include <algorithm>

namespace engine {

using namespace animation_json;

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

int parameterOfKind(const AnimatorController& c, const std::string& name, ParameterKind kind, LoadContext& ctx,
                    const std::string& path) {
    const int i = c.parameterIndex(name);
    const char* wanted = kind == ParameterKind::Trigger ? "trigger" : "bool";
    if (i < 0) ctx.fail(path, "no parameter '" + name + "' in this controller's parameters");
    if (c.parameters[static_cast<std::size_t>(i)].kind != kind)
        ctx.fail(path, "parameter '" + name + "' is not a " + wanted);
    return i;
}

int stateNamed(const AnimatorController& c, const std::string& name, LoadContext& ctx, const std::string& path) {
    const int i = c.stateIndex(name);
    if (i < 0) ctx.fail(path, "no state '" + name + "'");
    return i;
}

void parseState(AnimatorController& c, const std::string& name, const nlohmann::json& j, LoadContext& ctx,
                const std::string& path, const ClipSource& clips) {
    expectObject(j, ctx, path);
    onlyKeys(j, {"clip", "speed"}, ctx, path);
    AnimatorState s;
    s.name = name;
    if (!j.contains("clip")) ctx.fail(path, "state '" + name + "' needs a clip");
    const nlohmann::json& clip = j["clip"];
    const std::string cp = path + "/clip";
    if (clip.is_string()) {
        const std::string clipPath = clip.get<std::string>();
        s.clip = clipPath.empty() ? nullptr : clips(clipPath);
        if (!s.clip) ctx.fail(cp, "no clip '" + clipPath + "' (looked for animations/" + clipPath + ".json)");
    } else if (clip.is_object()) {
        s.clip = std::make_shared<const AnimationClip>(parseAnimationClip(clip, c.path + "#" + name, ctx, cp));
    } else {
        ctx.fail(cp, "expected a clip path or a clip object, got " + describeJsonType(clip));
    }
    if (j.contains("speed")) {
        s.speed = number(j["speed"], ctx, path + "/speed");
        if (s.speed < 0) ctx.fail(path + "/speed", "a state's speed is 0 or more");
    }
    c.states.push_back(std::move(s));
}

void parseTransition(AnimatorController& c, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    expectObject(j, ctx, path);
    onlyKeys(j, {"from", "to", "trigger", "bools", "atEnd"}, ctx, path);
    AnimatorTransition t;
    const std::string from = string(required(j, "from", ctx, path), ctx, path + "/from");
    const int fromState = from == "any" ? -1 : stateNamed(c, from, ctx, path + "/from");
    t.to = stateNamed(c, string(required(j, "to", ctx, path), ctx, path + "/to"), ctx, path + "/to");
    if (j.contains("trigger"))
        t.trigger = parameterOfKind(c, string(j["trigger"], ctx, path + "/trigger"), ParameterKind::Trigger, ctx,
                                    path + "/trigger");
    if (j.contains("bools")) {
        const nlohmann::json& bools = j["bools"];
        const std::string bp = path + "/bools";
        expectObject(bools, ctx, bp);
        for (auto it = bools.begin(); it != bools.end(); ++it) {
            const std::string ip = bp + "/" + it.key();
            const int p = parameterOfKind(c, it.key(), ParameterKind::Bool, ctx, ip);
            t.bools.emplace_back(p, boolean(it.value(), ctx, ip));
        }
    }
    if (j.contains("atEnd")) t.atEnd = boolean(j["atEnd"], ctx, path + "/atEnd");
    if (t.trigger < 0 && t.bools.empty() && !t.atEnd)
        ctx.fail(path, "a transition needs a trigger, bools or \"atEnd\": true");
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
    expectObject(j, ctx, "");
    onlyKeys(j, {"parameters", "entry", "states", "transitions"}, ctx, "");

    if (j.contains("parameters")) {
        const nlohmann::json& params = j["parameters"];
        expectObject(params, ctx, "/parameters");
        for (auto it = params.begin(); it != params.end(); ++it) {
            const std::string ip = "/parameters/" + it.key();
            const std::string kind = string(it.value(), ctx, ip);
            AnimatorParameter p;
            p.name = it.key();
            if (kind == "trigger")
                p.kind = ParameterKind::Trigger;
            else if (kind == "bool")
                p.kind = ParameterKind::Bool;
            else
                ctx.fail(ip, "a parameter is \"trigger\" or \"bool\", got \"" + kind + "\"");
            c.parameters.push_back(std::move(p));
        }
    }

    const nlohmann::json& states = required(j, "states", ctx, "");
    expectObject(states, ctx, "/states");
    if (states.empty()) ctx.fail("/states", "a controller needs at least one state");
    for (auto it = states.begin(); it != states.end(); ++it) {
        if (it.key() == "any") ctx.fail("/states/any", "\"any\" names every state in transitions; pick another name");
        parseState(c, it.key(), it.value(), ctx, "/states/" + it.key(), clips);
    }

    c.entry = stateNamed(c, string(required(j, "entry", ctx, ""), ctx, "/entry"), ctx, "/entry");

    if (j.contains("transitions")) {
        const nlohmann::json& ts = j["transitions"];
        if (!ts.is_array()) ctx.fail("/transitions", "expected a list of transitions, got " + describeJsonType(ts));
        for (std::size_t i = 0; i < ts.size(); ++i) parseTransition(c, ts[i], ctx, "/transitions/" + std::to_string(i));
    }
    return c;
}

std::vector<AnimationEventRef> listEvents(const AnimatorController& controller) {
    std::vector<AnimationEventRef> out;
    std::vector<const AnimationClip*> seen;
    for (const auto& s : controller.states) {
        const AnimationClip* clip = s.clip.get();
        if (!clip || std::find(seen.begin(), seen.end(), clip) != seen.end()) continue;
        seen.push_back(clip);
        for (const auto& e : clip->events) out.push_back({clip->name, e.time, e.method});
    }
    return out;
}

} // namespace engine
