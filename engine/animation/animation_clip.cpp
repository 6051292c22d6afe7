#include "engine/animation/animation_clip.hpp"

#include "engine/animation/animation_json.hpp"

#include <algorithm>

namespace engine {

using namespace animation_json;

namespace {

struct PropertyName {
    const char* name;
    TrackProperty property;
    int values; // numbers after the time; 0 for the sprite's path
};

constexpr PropertyName kProperties[] = {
    {"position", TrackProperty::Position, 2}, {"rotation", TrackProperty::Rotation, 1},
    {"scale", TrackProperty::Scale, 2},       {"alpha", TrackProperty::Alpha, 1},
    {"sprite", TrackProperty::Sprite, 0},
};

float keyTime(const nlohmann::json& key, float length, float previous, LoadContext& ctx, const std::string& path) {
    const float t = number(key[0], ctx, path + "/0");
    if (t < 0 || t > length) ctx.fail(path + "/0", fmt::format("key time {} is outside the clip's [0, {}]", t, length));
    if (t < previous) ctx.fail(path + "/0", fmt::format("key time {} comes before the previous key's {}", t, previous));
    return t;
}

AnimationTrack parseTrack(const nlohmann::json& j, float length, LoadContext& ctx, const std::string& path) {
    expectObject(j, ctx, path);
    onlyKeys(j, {"property", "keys"}, ctx, path);
    const std::string prop = string(required(j, "property", ctx, path), ctx, path + "/property");
    const PropertyName* kind = nullptr;
    for (const auto& p : kProperties)
        if (prop == p.name) kind = &p;
    if (!kind) ctx.fail(path + "/property", "unknown property '" + prop + "' (position, rotation, scale, alpha, sprite)");

    AnimationTrack track;
    track.property = kind->property;
    const nlohmann::json& keys = required(j, "keys", ctx, path);
    const std::string kp = path + "/keys";
    if (!keys.is_array() || keys.empty()) ctx.fail(kp, "expected a list of at least one key, got " + describeJsonType(keys));
    const std::string shape = kind->values == 0   ? "[time, \"sprite path\"]"
                              : kind->values == 1 ? "[time, value]"
                                                  : "[time, x, y]";
    float previous = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string ip = kp + "/" + std::to_string(i);
        const nlohmann::json& key = keys[i];
        const std::size_t want = kind->values == 0 ? 2 : static_cast<std::size_t>(1 + kind->values);
        if (!key.is_array() || key.size() != want)
            ctx.fail(ip, "a " + prop + " key is " + shape + ", got " + describeJsonType(key));
        const float t = keyTime(key, length, previous, ctx, ip);
        previous = t;
        if (kind->values == 0) {
            track.sprites.push_back({t, string(key[1], ctx, ip + "/1")});
            continue;
        }
        AnimationKey k;
        k.time = t;
        k.value.x = number(key[1], ctx, ip + "/1");
        if (kind->values == 2) k.value.y = number(key[2], ctx, ip + "/2");
        if (kind->property == TrackProperty::Alpha && (k.value.x < 0 || k.value.x > 1))
            ctx.fail(ip + "/1", "alpha lies between 0 and 1");
        track.keys.push_back(k);
    }
    return track;
}

} // namespace

const char* trackPropertyName(TrackProperty p) {
    for (const auto& k : kProperties)
        if (k.property == p) return k.name;
    return "?";
}

Vec2 AnimationTrack::sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; the one before it starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float f = (time - a.time) / span;
    return a.value + (b.value - a.value) * f;
}

const std::string& AnimationTrack::spriteAt(float time) const {
    static const std::string none;
    if (sprites.empty()) return none;
    // The last key whose time has come; before the first key, the first.
    auto next = std::upper_bound(sprites.begin(), sprites.end(), time,
                                 [](float t, const SpriteKey& k) { return t < k.time; });
    return next == sprites.begin() ? sprites.front().sprite : (next - 1)->sprite;
}

AnimationClip parseAnimationClip(const nlohmann::json& j, std::string name, LoadContext& ctx, const std::string& path) {
    expectObject(j, ctx, path);
    onlyKeys(j, {"length", "loop", "tracks", "events"}, ctx, path);
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = number(required(j, "length", ctx, path), ctx, path + "/length");
    if (clip.length < 0) ctx.fail(path + "/length", "a clip's length is 0 or more seconds");
    if (j.contains("loop")) clip.loop = boolean(j["loop"], ctx, path + "/loop");
    if (clip.loop && clip.length <= 0) ctx.fail(path + "/length", "a looping clip needs a length above 0");

    if (j.contains("tracks")) {
        const nlohmann::json& tracks = j["tracks"];
        const std::string tp = path + "/tracks";
        if (!tracks.is_array()) ctx.fail(tp, "expected a list of tracks, got " + describeJsonType(tracks));
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const std::string ip = tp + "/" + std::to_string(i);
            AnimationTrack t = parseTrack(tracks[i], clip.length, ctx, ip);
            if (clip.track(t.property))
                ctx.fail(ip + "/property", std::string("a second ") + trackPropertyName(t.property) + " track");
            clip.tracks.push_back(std::move(t));
        }
    }

    if (j.contains("events")) {
        const nlohmann::json& events = j["events"];
        const std::string ep = path + "/events";
        if (!events.is_array()) ctx.fail(ep, "expected a list of events, got " + describeJsonType(events));
        for (std::size_t i = 0; i < events.size(); ++i) {
            const std::string ip = ep + "/" + std::to_string(i);
            const nlohmann::json& e = events[i];
            expectObject(e, ctx, ip);
            onlyKeys(e, {"time", "method"}, ctx, ip);
            AnimationEvent ev;
            ev.time = number(required(e, "time", ctx, ip), ctx, ip + "/time");
            if (ev.time < 0 || ev.time > clip.length)
                ctx.fail(ip + "/time", fmt::format("event time {} is outside the clip's [0, {}]", ev.time, clip.length));
            ev.method = string(required(e, "method", ctx, ip), ctx, ip + "/method");
            if (ev.method.empty()) ctx.fail(ip + "/method", "an event needs a method name");
            clip.events.push_back(std::move(ev));
        }
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

} // namespace engine
