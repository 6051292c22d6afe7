/*
 * Turns a clip's JSON into an AnimationClip and reads values out of its tracks at a given time.
 * Parsing settles the clip's length first, because each key and event time is checked against it,
 * then builds the tracks one by one and sorts the events. Sampling relies on what parsing
 * guarantees: a track has at least one key and its keys are in time order, which the binary
 * searches need. One table of property names drives both the parsing and the names used in
 * messages.
 */
#include "engine/animation/animation_clip.hpp"

#include "engine/data/json_reader.hpp"
#include "engine/data/load_context.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {

struct PropertyName {
    const char* name;
    TrackProperty property;
    int values; // numbers after the time; 0 for the sprite's path
};

// A new property needs a row here, and its name added to the message in parseTrack, which spells
// the list out separately.
constexpr PropertyName kProperties[] = {
    {"position", TrackProperty::Position, 2}, {"rotation", TrackProperty::Rotation, 1},
    {"scale", TrackProperty::Scale, 2},       {"alpha", TrackProperty::Alpha, 1},
    {"sprite", TrackProperty::Sprite, 0},
};

// Equal times are allowed, so two keys at one time make a jump. The caller passes the time of the
// key before, or 0 for the first.
float keyTime(const JsonReader& key, float length, float previous) {
    const JsonReader at = key[0];
    const float t = at.asFloat();
    if (t < 0 || t > length) at.fail(fmt::format("key time {} is outside the clip's [0, {}]", t, length));
    if (t < previous) at.fail(fmt::format("key time {} comes before the previous key's {}", t, previous));
    return t;
}

AnimationTrack parseTrack(const JsonReader& r, float length) {
    r.expectKeys({"property", "keys"}, "a track");
    const JsonReader property = r.required("property");
    const std::string prop = property.asString();
    const PropertyName* kind = nullptr;
    for (const auto& p : kProperties)
        if (prop == p.name) kind = &p;
    // The code below dereferences kind, so it depends on failType not returning.
    if (!kind) property.failType("one of position, rotation, scale, alpha, sprite");

    AnimationTrack track;
    track.property = kind->property;
    // An empty list is refused as well as a wrong type, so a parsed track has something to show at
    // any time.
    const JsonReader keys = r.required("keys");
    if (!keys.isArray() || keys.size() == 0) keys.failType("a list of at least one key");
    const std::string shape = kind->values == 0   ? "[time, \"sprite path\"]"
                              : kind->values == 1 ? "[time, value]"
                                                  : "[time, x, y]";
    // The exact length of a key's array: position has 2 values, so 1 + 2 = 3 entries; rotation has
    // 1, so 2; a sprite key is a time and a path, also 2.
    const std::size_t want = kind->values == 0 ? 2 : static_cast<std::size_t>(1 + kind->values);
    float previous = 0;
    keys.forEachElement([&](std::size_t, const JsonReader& key) {
        if (!key.isArray() || key.size() != want) key.failType("a " + prop + " key " + shape);
        const float t = keyTime(key, length, previous);
        previous = t;
        // Sprite keys go to their own list, which leaves keys empty for a sprite track and sprites
        // empty for the others.
        if (kind->values == 0) {
            track.sprites.push_back({t, key[1].asString()});
            return;
        }
        AnimationKey k;
        k.time = t;
        // Alpha alone has a range, 0 to 1; the other properties take any number.
        k.value.x = kind->property == TrackProperty::Alpha ? static_cast<float>(key[1].asNumber(0, 1)) : key[1].asFloat();
        if (kind->values == 2) k.value.y = key[2].asFloat();
        track.keys.push_back(k);
    });
    return track;
}

} // namespace

const char* trackPropertyName(TrackProperty p) {
    for (const auto& k : kProperties)
        if (k.property == p) return k.name;
    // Reached only for a value that has no row in the table.
    return "?";
}

// Finds the two keys around the time and blends between them. With keys 0 at 0 s and 0.1 at 0.2 s,
// time 0.05 gives f = 0.25 and the value 0.025. A track with no keys, such as a sprite track,
// gives a zero vector.
Vec2 AnimationTrack::sample(float time) const {
    if (keys.empty()) return {};
    // These two returns also keep the search below in bounds: past them the time lies strictly
    // between the first and last keys, so next is neither begin nor end. Where two inner keys
    // share a time, the later one wins from that moment on.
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

// The reference points into the track, or to a static empty string when it has no sprite keys, so
// it holds only while the track's list is unchanged. With keys at 0 and 0.2, time 0.2 already
// gives the second sprite.
const std::string& AnimationTrack::spriteAt(float time) const {
    static const std::string none;
    if (sprites.empty()) return none;
    // The last key whose time has come; before the first key, the first.
    auto next = std::upper_bound(sprites.begin(), sprites.end(), time,
                                 [](float t, const SpriteKey& k) { return t < k.time; });
    return next == sprites.begin() ? sprites.front().sprite : (next - 1)->sprite;
}

AnimationClip parseAnimationClip(const nlohmann::json& j, std::string name, LoadContext& ctx, const std::string& path) {
    const JsonReader r(j, ctx.file(), path);
    r.expectKeys({"length", "loop", "fromOffset", "tracks", "events"}, "a clip");
    AnimationClip clip;
    clip.name = std::move(name);
    const JsonReader length = r.required("length");
    clip.length = length.asFloat();
    if (clip.length < 0) length.fail("a clip's length is 0 or more seconds");
    clip.loop = r.boolOr("loop", false);
    // A looping clip of length 0 would have no period to repeat over.
    if (clip.loop && clip.length <= 0) length.fail("a looping clip needs a length above 0");
    clip.fromOffset = r.boolOr("fromOffset", false);

    if (auto tracks = r.member("tracks")) {
        tracks->expectArray("a list of tracks");
        tracks->forEachElement([&](std::size_t, const JsonReader& tr) {
            AnimationTrack t = parseTrack(tr, clip.length);
            // Looked up before the push, so the track is compared only with those already
            // accepted; AnimationClip::track returns the first match and would hide a second one.
            if (clip.track(t.property))
                throw AssetError(ctx.file(), jsonChild(tr.path(), "property"),
                                 std::string("a second ") + trackPropertyName(t.property) + " track");
            clip.tracks.push_back(std::move(t));
        });
    }

    if (auto events = r.member("events")) {
        events->expectArray("a list of events");
        events->forEachElement([&](std::size_t, const JsonReader& e) {
            e.expectKeys({"time", "method"}, "an event");
            AnimationEvent ev;
            const JsonReader time = e.required("time");
            ev.time = time.asFloat();
            if (ev.time < 0 || ev.time > clip.length)
                time.fail(fmt::format("event time {} is outside the clip's [0, {}]", ev.time, clip.length));
            const JsonReader method = e.required("method");
            ev.method = method.asString();
            if (ev.method.empty()) method.fail("an event needs a method name");
            clip.events.push_back(std::move(ev));
        });
        // Unlike keys, events may be written in any order in the file and are put in time order
        // here.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

} // namespace engine
