/*
 * Plays a controller's state machine on one game object and writes the sampled clip values into
 * it. attach loads the controller, enters its entry state and joins the AnimationSystem, which
 * advances it each frame. An update runs evaluateTransitions, moves the clip time on, hands the
 * crossed span to fireEvents and ends in applyTracks, unless an event's method made carrying on
 * wrong. The parameter setters just store into values_, which the next evaluateTransitions reads.
 * State changes go through enter, which undoes what the coming clip does not animate and bumps
 * stateSerial_.
 */
#include "engine/animation/animator.hpp"

#include "engine/animation/animation_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/services/log.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A looping clip far shorter than a frame would fire its events without end;
// past this many wraps in one frame the rest are skipped.
constexpr int kMaxLoopsPerUpdate = 1000;

} // namespace

// The system holds raw pointers, so an animator still joined must leave before it dies. After
// detach system_ is null and this does nothing.
Animator::~Animator() {
    if (system_) system_->remove(this);
}

// --- life cycle -------------------------------------------------------------

void Animator::attach() {
    AnimationSystem& sys = world().animation();
    restScale_ = {gameObject().local.scaleX, gameObject().local.scaleY};
    if (controller.empty()) {
        world().log().errorf("Animator on '{}' has no controller", gameObject().path());
        return;
    }
    try {
        ctrl_ = sys.library().controller(controller);
    } catch (const AssetError& e) {
        // A failed load returns before system_ is set, so the animator has not joined and detach
        // has nothing to remove.
        world().log().errorf("Animator on '{}': {}", gameObject().path(), e.what());
        return;
    }
    values_.assign(ctrl_->parameters.size(), 0);
    enter(ctrl_->entry);
    paused_ = false;
    system_ = &sys;
    sys.add(this);
}

void Animator::liveChanged(bool live) { paused_ = !live; }

void Animator::detach() {
    if (system_) system_->remove(this);
    system_ = nullptr;
}

// --- parameters -------------------------------------------------------------

void Animator::warnOnce(const std::string& key, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    if (owner() && owner()->world()) owner()->world()->log().warning(text);
}

// Turns a name into an index into values_, or -1 after a warning; callers must have checked ctrl_.
// A missing name and a wrong kind share one key, so each name is warned about once.
int Animator::parameter(const std::string& name, ParameterKind kind) const {
    const int i = ctrl_->parameterIndex(name);
    if (i < 0) {
        warnOnce("parameter " + name, fmt::format("Animator on '{}': no parameter '{}' in {}", gameObject().path(),
                                                  name, ctrl_->file));
        return -1;
    }
    if (ctrl_->parameters[static_cast<std::size_t>(i)].kind != kind) {
        warnOnce("parameter " + name,
                 fmt::format("Animator on '{}': parameter '{}' in {} is a {}", gameObject().path(), name, ctrl_->file,
                             kind == ParameterKind::Trigger ? "bool, not a trigger" : "trigger, not a bool"));
        return -1;
    }
    return i;
}

// The value waits in values_ until evaluateTransitions runs, so a trigger set by an event's method
// can cause a transition in the next update at the earliest.
void Animator::setTrigger(const std::string& name) {
    if (!ctrl_) return;
    if (int i = parameter(name, ParameterKind::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::resetTrigger(const std::string& name) {
    if (!ctrl_) return;
    if (int i = parameter(name, ParameterKind::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

void Animator::setBool(const std::string& name, bool value) {
    if (!ctrl_) return;
    if (int i = parameter(name, ParameterKind::Bool); i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::getBool(const std::string& name) const {
    if (!ctrl_) return false;
    const int i = parameter(name, ParameterKind::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

// --- states -----------------------------------------------------------------

const std::string& Animator::currentState() const {
    static const std::string none;
    return ctrl_ && state_ >= 0 ? ctrl_->states[static_cast<std::size_t>(state_)].name : none;
}

bool Animator::isInState(const std::string& name) const {
    if (!ctrl_) return false;
    if (ctrl_->stateIndex(name) < 0)
        warnOnce("state " + name,
                 fmt::format("Animator on '{}': no state '{}' in {}", gameObject().path(), name, ctrl_->file));
    return currentState() == name;
}

void Animator::play(const std::string& stateName) {
    if (!ctrl_) return;
    const int i = ctrl_->stateIndex(stateName);
    if (i < 0) {
        warnOnce("state " + stateName,
                 fmt::format("Animator on '{}': no state '{}' in {}", gameObject().path(), stateName, ctrl_->file));
        return;
    }
    enter(i);
}

void Animator::enter(int state) {
    const AnimationClip* next = ctrl_->states[static_cast<std::size_t>(state)].clip.get();
    restoreUnanimated(next);
    // With an offset of 3 applied, a fromOffset clip keeps it and a first sample of 1 makes 4 in
    // all. Another clip with a position track counts from 0, so the same sample moves the object
    // back by 2.
    entryOffset_ = next && next->fromOffset ? appliedOffset_ : Vec2{};
    state_ = state;
    // Bumped even when the same state is entered again, so fireEvents notices a restart that
    // state_ alone would hide.
    ++stateSerial_;
    clipTime_ = 0;
    stateTime_ = 0;
    enteredPending_ = true;
    reachedEnd_ = false;
}

// All conditions must be met; an unused one counts as met. reachedEnd_ stays true until the next
// enter, so an atEnd transition that also waits for a trigger can fire long after the clip ended.
bool Animator::holds(const AnimatorTransition& t) const {
    if (t.trigger >= 0 && !values_[static_cast<std::size_t>(t.trigger)]) return false;
    for (const auto& [p, want] : t.bools)
        if ((values_[static_cast<std::size_t>(p)] != 0) != want) return false;
    return !t.atEnd || reachedEnd_;
}

void Animator::evaluateTransitions() {
    const AnimatorTransition* chosen = nullptr;
    for (const auto& t : ctrl_->anyState) {
        if (t.to == state_ && t.trigger < 0) continue; // would restart the state every frame
        if (holds(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
        for (const auto& t : ctrl_->states[static_cast<std::size_t>(state_)].transitions)
            if (holds(t)) {
                chosen = &t;
                break;
            }
    if (!chosen) return;
    // Just the chosen transition's trigger is used up; other set triggers keep waiting.
    if (chosen->trigger >= 0) values_[static_cast<std::size_t>(chosen->trigger)] = 0;
    enter(chosen->to);
}

// --- the frame ----------------------------------------------------------------

void Animator::update(float dt) {
    if (!ctrl_ || paused_ || state_ < 0) return;
    // Held here so the clip outlives this call even if an event destroys the animator.
    const std::shared_ptr<const AnimatorController> keep = ctrl_;
    evaluateTransitions();

    const AnimatorState& state = keep->states[static_cast<std::size_t>(state_)];
    const AnimationClip& clip = *state.clip;
    const float from = clipTime_;
    // Clip time runs at the state's speed, stateTime_ in plain frame seconds. With length 0.5,
    // clip time 0.4, dt 0.1 and speed 2, to is 0.6: a looping clip goes on at 0.1, another stops
    // at 0.5, and both set reachedEnd_. Transitions were already tested, so atEnd takes effect in
    // the next update.
    const float to = from + dt * state.speed;
    const bool fromEntry = enteredPending_;
    // Cleared before the events run, so a method that calls play can set it again for the new
    // state.
    enteredPending_ = false;
    stateTime_ += dt;
    if (clip.loop) {
        if (to >= clip.length) reachedEnd_ = true;
        clipTime_ = to >= clip.length ? std::fmod(to, clip.length) : to;
    } else {
        clipTime_ = std::min(to, clip.length);
        if (clipTime_ >= clip.length) reachedEnd_ = true;
    }

    // fireEvents gets the unwrapped end time so it can count the wraps. On false the tracks are
    // skipped, since the object may be gone or this clip no longer the current one.
    if (!clip.events.empty() && !fireEvents(clip, from, to, fromEntry)) return;
    applyTracks(clip, clipTime_);
}

bool Animator::fireEvents(const AnimationClip& clip, float from, float to, bool fromInclusive) {
    // Events crossed in (from, to], or [from, to] just after entering; a
    // looping clip wraps, and a time that lands exactly on the end also starts
    // the next loop, so events at 0 fire there.
    std::vector<const AnimationEvent*> due;
    auto collect = [&](float a, float b, bool inclusive) {
        for (const auto& e : clip.events)
            if ((inclusive ? e.time >= a : e.time > a) && e.time <= b) due.push_back(&e);
    };
    if (!clip.loop) {
        collect(from, std::min(to, clip.length), fromInclusive);
    } else {
        float a = from, b = to;
        bool inclusive = fromInclusive;
        // Each pass covers one loop: with length 1, from 0.8 and to 2.3 the spans are (0.8, 1],
        // [0, 1] and [0, 0.3]. If to is exactly 1, the second span is [0, 0]; the next frame then
        // starts from 0 exclusive, so events at 0 do not fire twice.
        for (int loops = 0;; ++loops) {
            collect(a, std::min(b, clip.length), inclusive);
            if (b < clip.length || loops >= kMaxLoopsPerUpdate) break;
            b -= clip.length;
            a = 0;
            inclusive = true;
        }
    }
    if (due.empty()) return true;

    // A called method may remove the object, switch the state, deactivate the
    // object or replace the scene; after each call check that this animator
    // still exists and still plays the same state before going on.
    Handle<GameObject> self(owner());
    const uint32_t serial = stateSerial_;
    for (const AnimationEvent* e : due) {
        if (owner()->callMethod(e->method) == 0) {
            warnOnce(fmt::format("event {} {}", static_cast<const void*>(e), e->method),
                     fmt::format("Animator on '{}': clip '{}' event at {} calls '{}', which no component of the "
                                 "object registered",
                                 gameObject().path(), clip.name, e->time, e->method));
            continue;
        }
        if (!self.get()) return false; // removed or destroyed: `this` may be gone
        if (!system_ || paused_ || serial != stateSerial_) return false;
    }
    return true;
}

void Animator::applyTracks(const AnimationClip& clip, float time) {
    GameObject& o = gameObject();
    SpriteRenderer* renderer = nullptr;
    // Looks the renderer up at the first track that needs it. If there is none, alpha and sprite
    // tracks are skipped and the others still apply.
    auto needRenderer = [&](const AnimationTrack& t) {
        if (!renderer) renderer = o.getComponent<SpriteRenderer>();
        if (!renderer)
            warnOnce(std::string("renderer ") + trackPropertyName(t.property),
                     fmt::format("Animator on '{}': clip '{}' has a {} track but the object has no SpriteRenderer",
                                 o.path(), clip.name, trackPropertyName(t.property)));
        return renderer != nullptr;
    };
    for (const AnimationTrack& t : clip.tracks) {
        switch (t.property) {
        case TrackProperty::Position: {
            const Vec2 v = entryOffset_ + t.sample(time);
            // If the offset goes from 5 to 8 while other code moved the object by 10, this adds 3
            // and the 10 stays.
            moveBy(v - appliedOffset_);
            appliedOffset_ = v;
            break;
        }
        case TrackProperty::Rotation: {
            const float r = t.sample(time).x;
            o.local.rotation += r - appliedRotation_;
            appliedRotation_ = r;
            break;
        }
        case TrackProperty::Scale: {
            const Vec2 v = t.sample(time);
            // Written outright, not as a difference: a rest scale of 2 and a sample of 1.5 give 3,
            // whatever other code set in between.
            o.local.scaleX = restScale_.x * v.x;
            o.local.scaleY = restScale_.y * v.y;
            scaleApplied_ = true;
            break;
        }
        case TrackProperty::Alpha:
            if (!needRenderer(t)) break;
            // Saved just before the first write. Later frames, and later clips that also animate
            // alpha, would otherwise record an animated value as the rest value.
            if (!alphaApplied_) restAlpha_ = renderer->color.a;
            alphaApplied_ = true;
            renderer->color.a = t.sample(time).x;
            break;
        case TrackProperty::Sprite:
            if (!needRenderer(t)) break;
            if (!spriteApplied_) restSprite_ = renderer->sprite;
            spriteApplied_ = true;
            if (const std::string& s = t.spriteAt(time); renderer->sprite != s) renderer->sprite = s;
            break;
        }
    }
}

// A screen element is placed by its RectTransform, not by its Transform, so a
// position track moves its anchored position, in canvas units.
void Animator::moveBy(Vec2 d) {
    GameObject& o = gameObject();
    if (RectTransform* rect = o.getComponent<RectTransform>()) {
        rect->anchoredPosition = rect->anchoredPosition + d;
        return;
    }
    o.local.x += d.x;
    o.local.y += d.y;
}

// A null next animates nothing, so every applied property goes back to rest.
void Animator::restoreUnanimated(const AnimationClip* next) {
    auto animates = [&](TrackProperty p) { return next && next->track(p); };
    GameObject& o = gameObject();
    if (!animates(TrackProperty::Position) && !(next && next->fromOffset)) {
        // Takes the offset off instead of returning to a saved place: an object that code walked
        // to 14 stands at 16 with an offset of 2, and goes back to 14.
        moveBy(Vec2{} - appliedOffset_);
        appliedOffset_ = {};
    }
    if (!animates(TrackProperty::Rotation)) {
        o.local.rotation -= appliedRotation_;
        appliedRotation_ = 0;
    }
    // Without the flag, a scale set by other code while no scale track ran would be overwritten at
    // a state change.
    if (!animates(TrackProperty::Scale) && scaleApplied_) {
        o.local.scaleX = restScale_.x;
        o.local.scaleY = restScale_.y;
        scaleApplied_ = false;
    }
    SpriteRenderer* renderer = o.getComponent<SpriteRenderer>();
    if (!animates(TrackProperty::Alpha) && alphaApplied_) {
        if (renderer) renderer->color.a = restAlpha_;
        // Cleared even without a renderer, so a later alpha track saves a fresh rest value.
        alphaApplied_ = false;
    }
    if (!animates(TrackProperty::Sprite) && spriteApplied_) {
        if (renderer) renderer->sprite = restSprite_;
        spriteApplied_ = false;
    }
}

} // namespace engine
