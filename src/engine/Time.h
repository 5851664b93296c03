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

    // Called by the world at the start of each frame.
    void BeginFrame(float realDelta) {
        unscaledDeltaTime_ = realDelta;
        deltaTime_ = realDelta * timeScale_;
        unscaledTime_ += realDelta;
        time_ += deltaTime_;
        ++frameCount_;
    }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    long frameCount_ = 0;
};

}  // namespace engine
