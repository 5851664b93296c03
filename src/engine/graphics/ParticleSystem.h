#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A burst or stream of particles. The game only starts and stops it and sets its colour;
// the renderer animates the particles from the time it was last played.
class ParticleSystem : public Component {
public:
    void Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_ && (looping || Elapsed() < duration); }
    float Elapsed() const;
    double playStartedAt() const { return playStartedAt_; }

    float duration = 1.0f;
    bool looping = false;
    Color startColor = Color::white();
    int burstCount = 16;

private:
    bool playing_ = false;
    double playStartedAt_ = 0;
};

}  // namespace engine
