#pragma once
// AnimationClip: a length, a loop flag, property tracks and timed events.
//
// A clip file is assets/animations/<path>.json (or the same object written
// inline as a state's "clip"):
//
//   { "length": 0.4,                 seconds, >= 0 (above 0 when looping)
//     "loop": false,                 optional, default false
//     "fromOffset": false,           optional: the position track starts where the
//                                    state before left the object (a death mid-lunge
//                                    stays put) instead of from its rest
//     "tracks": [                    optional; at most one track per property
//       { "property": "position", "keys": [[0, 0, 0], [0.2, 0.1, -0.05], [0.4, 0, 0]] },
//       { "property": "rotation", "keys": [[0, 0], [0.4, 15]] },
//       { "property": "scale",    "keys": [[0, 1, 1], [0.4, 1.2, 0.8]] },
//       { "property": "alpha",    "keys": [[0, 1], [0.4, 0]] },
//       { "property": "sprite",   "keys": [[0, "fish/swim0.svg"], [0.2, "fish/swim1.svg"]] } ],
//     "events": [ { "time": 0.4, "method": "NewGameOver" } ]   optional
//   }
//
// A key is [time, value...]: position [t, x, y] (world units, an offset added
// to where code puts the object), rotation [t, degrees] (an offset too),
// scale [t, x, y] (multiplies the object's own scale), alpha [t, a] in 0..1
// (the SpriteRenderer's colour alpha), sprite [t, "path under assets/sprites"].
// Keys are in time order, times in [0, length]. Numbers are interpolated
// linearly between keys and held before the first and after the last; a
// sprite switches at its key's time. An event calls the named method on every
// component of the animator's object that registered it.
#include "engine/core/math.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

class LoadContext;

enum class TrackProperty { Position, Rotation, Scale, Alpha, Sprite };

const char* trackPropertyName(TrackProperty p);

struct AnimationKey {
    float time = 0;
    Vec2 value; // rotation and alpha use x only
};

struct SpriteKey {
    float time = 0;
    std::string sprite;
};

struct AnimationTrack {
    TrackProperty property = TrackProperty::Position;
    std::vector<AnimationKey> keys;    // every property but sprite
    std::vector<SpriteKey> sprites;    // the sprite property

    Vec2 sample(float time) const;
    const std::string& spriteAt(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
};

struct AnimationClip {
    std::string name;  // "camera/shake", or "<controller>#<state>" for a clip written inline
    float length = 0;
    bool loop = false;
    bool fromOffset = false; // its position track adds to the offset the state before left
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // by time; equal times keep file order

    const AnimationTrack* track(TrackProperty p) const {
        for (const auto& t : tracks)
            if (t.property == p) return &t;
        return nullptr;
    }
};

// Reads a clip from JSON; errors are AssetErrors from ctx naming jsonPath.
AnimationClip parseAnimationClip(const nlohmann::json& j, std::string name, LoadContext& ctx, const std::string& jsonPath);

} // namespace engine
