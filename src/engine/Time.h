#pragma once

namespace engine {

// The world's clocks. Game time runs at timeScale; real time ignores it. Both only move
// when the world steps a frame, so a headless world is fully virtual.
class Time {
public:
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    long frameCount() const { return frameCount_; }
    // A held game stands still: no game time passes, and the real time that routines wait
    // on stops too, so nothing scheduled happens while the player looks at a pause menu.
    // The real clock and its delta go on for the interface's own animations.
    bool held() const { return held_; }
    void SetHeld(bool held) { held_ = held; }
    // The real clock less the time spent held: what real-time waits count.
    double routineRealTime() const { return unscaledTime_ - heldTime_; }

    // Called by the world at the start of each frame.
    void BeginFrame(float realDelta) {
        unscaledDeltaTime_ = realDelta;
        deltaTime_ = held_ ? 0 : realDelta * timeScale_;
        unscaledTime_ += realDelta;
        if (held_) heldTime_ += realDelta;
        time_ += deltaTime_;
        ++frameCount_;
    }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double heldTime_ = 0;
    float timeScale_ = 1;
    long frameCount_ = 0;
    bool held_ = false;
};

}  // namespace engine
