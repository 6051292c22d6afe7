#pragma once
// AnimatorController: parameters, states and transitions an Animator runs.
//
// A controller file is assets/animations/<path>.json:
//
//   { "parameters": { "shake": "trigger", "Die": "bool" },   optional
//     "entry": "Idle",                                       the state an animator starts in
//     "states": {
//       "Idle":  { "clip": "camera/idle" },                  a clip file, animations/camera/idle.json
//       "Shake": { "clip": { "length": 0.2, ... }, "speed": 1 } },   or a clip written inline
//     "transitions": [                                       optional
//       { "from": "Idle", "to": "Shake", "trigger": "shake" },
//       { "from": "Shake", "to": "Idle", "atEnd": true },
//       { "from": "any", "to": "Dead", "bools": { "Die": true } } ] }
//
// A state's "speed" (default 1, not negative) scales how fast its clip plays.
// A transition fires when all its conditions hold: its trigger is set, every
// listed bool has its value, and with "atEnd" the current state's clip has
// reached its end (a looping clip: has played through once). It needs at
// least one condition. "from": "any" transitions are checked before the
// current state's own, each list in file order; the first that holds wins, at
// most one a frame. An any-state transition does not restart the state that is
// already playing unless it has a trigger. Firing consumes the transition's
// trigger; a trigger no transition uses stays set.
#include "engine/animation/animation_clip.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class ParameterKind { Trigger, Bool };

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Trigger;
};

struct AnimatorTransition {
    int to = 0;                              // state index
    int trigger = -1;                        // parameter index, or -1
    std::vector<std::pair<int, bool>> bools; // parameter index, wanted value
    bool atEnd = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    std::vector<AnimatorTransition> transitions; // from this state, in file order
};

struct AnimatorController {
    std::string path; // "camera/controller"
    std::string file; // "animations/camera/controller.json", for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    int entry = 0;

    int parameterIndex(const std::string& name) const;
    int stateIndex(const std::string& name) const;
};

// A clip file by its path ("camera/idle"); none when there is no such file.
// A file that exists but is bad throws its own AssetError.
using ClipSource = std::function<std::shared_ptr<const AnimationClip>(const std::string& path)>;

// Reads a controller from JSON; errors are AssetErrors from ctx.
AnimatorController parseAnimatorController(const nlohmann::json& j, const std::string& path, LoadContext& ctx,
                                           const ClipSource& clips);

// One event of a controller's clips, for the asset checker: the object that
// runs this controller needs a behaviour that registered `method`.
struct AnimationEventRef {
    std::string clip;
    float time = 0;
    std::string method;
};

// Every event of every clip the controller uses, each clip once, in state order.
std::vector<AnimationEventRef> listEvents(const AnimatorController& controller);

} // namespace engine
