#pragma once
// Animator: runs a controller (animations/<controller>.json) on its object.
// See animator_controller.hpp and animation_clip.hpp for the files.
//
// Each frame, in this order: at most one transition fires (any-state ones
// first); the state's clip time advances; every event whose time was crossed
// since the last frame fires once per crossing, in time order (so a looping
// clip that wraps several times in one long frame fires its events once per
// loop, and an event at time 0 fires when the state is entered); then the
// tracks are applied. Position and rotation tracks move the object by the
// change since their last value (a screen element's position track moves its
// RectTransform's anchored position, in canvas units), so code that moves
// the object each frame keeps its movement; scale multiplies the scale the object had when the
// animator attached; alpha and sprite set the SpriteRenderer's. When a state
// whose clip does not animate a property follows one that did, the property
// returns to rest: no offset, the attached scale, the alpha and sprite from
// before a track first changed them.
//
// A controller that fails to load is logged as an error and the animator
// stays inert. Unknown parameter or state names log one warning each.
#include "engine/animation/animator_controller.hpp"
#include "engine/core/component.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationSystem;

class Animator : public Component {
public:
    HADAL_COMPONENT(Animator)

    Animator() = default;
    // Copies carry the designer fields only; a copy starts afresh when it attaches.
    Animator(const Animator& o) : Component(o), controller(o.controller) {}
    ~Animator() override;

    std::string controller; // path under assets/animations without ".json", e.g. "camera/controller"

    template <class D>
    static void describe(D& d) {
        d.name("Animator");
        d.field("controller", &Animator::controller);
    }

    // --- parameters -------------------------------------------------------
    // A trigger stays set until a transition that uses it fires.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const; // false for an unknown name

    // --- state ------------------------------------------------------------
    bool isInState(const std::string& name) const;
    const std::string& currentState() const; // empty while inert
    float stateTime() const { return stateTime_; } // frame seconds since the state was entered
    // Switches to a state now; its time-0 events fire at the next advance.
    void play(const std::string& stateName);

    // The loaded controller, or none (not attached yet, or it failed to load).
    const AnimatorController* controllerAsset() const { return ctrl_.get(); }
    bool running() const { return ctrl_ && system_ && !paused_; }

    void attach() override;
    void liveChanged(bool live) override;
    void detach() override;

private:
    friend class AnimationSystem;
    void update(float dt);
    void enter(int state);
    void evaluateTransitions();
    bool holds(const AnimatorTransition& t) const;
    bool fireEvents(const AnimationClip& clip, float from, float to, bool fromInclusive);
    void applyTracks(const AnimationClip& clip, float time);
    void restoreUnanimated(const AnimationClip* next);
    void moveBy(Vec2 d); // the object's place, or a screen element's anchored position
    int parameter(const std::string& name, ParameterKind kind) const;
    void warnOnce(const std::string& key, const std::string& text) const;

    std::shared_ptr<const AnimatorController> ctrl_;
    AnimationSystem* system_ = nullptr; // set while joined
    bool paused_ = false;

    std::vector<uint8_t> values_; // per parameter: trigger set / bool value
    int state_ = -1;
    uint32_t stateSerial_ = 0; // counts entries, so an event that switches state is noticed
    float clipTime_ = 0;       // within the clip: [0, length]
    float stateTime_ = 0;
    bool enteredPending_ = false; // time-0 events still to fire
    bool reachedEnd_ = false;

    // What the tracks have applied, so they add to code's movement instead of overwriting it.
    Vec2 appliedOffset_;
    Vec2 entryOffset_; // what a "fromOffset" clip's position track adds to
    float appliedRotation_ = 0;
    Vec2 restScale_{1, 1};
    float restAlpha_ = 1;
    std::string restSprite_;
    bool scaleApplied_ = false, alphaApplied_ = false, spriteApplied_ = false;

    mutable std::vector<std::string> warned_;
};

} // namespace engine
