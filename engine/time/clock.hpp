#pragma once
// The game clock: frame time, time scale, time since start.
namespace engine {

class Clock {
public:
    static constexpr float kPhysicsStep = 0.02f;
    static constexpr float kMaxRealFrame = 1.0f / 3.0f;

    float timeScale = 1.0f; // 1 in play, 0 while paused or after game over

    // Seconds since the previous frame times the time scale; one physics step
    // inside physics and contact hooks.
    float deltaTime() const { return inPhysics_ ? kPhysicsStep : frameTime_; }
    float unscaledDeltaTime() const { return realFrame_; }
    double time() const { return time_; }         // scaled seconds since start
    double realTime() const { return realTime_; } // real seconds since start
    uint64_t frameCount() const { return frames_; }

    // Called by the world at the top of a frame.
    void beginFrame(float realSeconds) {
        if (realSeconds < 0) realSeconds = 0;
        if (realSeconds > kMaxRealFrame) realSeconds = kMaxRealFrame;
        realFrame_ = realSeconds;
        frameTime_ = realSeconds * timeScale;
        time_ += frameTime_;
        realTime_ += realSeconds;
        ++frames_;
    }
    void setInPhysics(bool on) { inPhysics_ = on; }
    bool inPhysics() const { return inPhysics_; }

private:
    float realFrame_ = 0;
    float frameTime_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    uint64_t frames_ = 0;
    bool inPhysics_ = false;
};

} // namespace engine
