#pragma once

#include "engine/Component.h"
#include "engine/platform/AudioOut.h"

namespace engine {

struct AudioClip;

// Plays one clip at a time through the platform's mixer. Sound runs on the real clock: a
// paused game (time scale 0) still lets a click finish. With no mixer installed the source
// is silent, yet isPlaying still follows the clock, so everything that waits for a sound to
// end behaves the same headless.
class AudioSource : public Component {
public:
    // The clip is not owned: catalogues hold their clips for the whole run.
    const AudioClip* clip = nullptr;
    // Read when playback starts.
    float volume = 1;
    bool loop = false;

    // Starts the clip from its beginning, cutting whatever this source was playing.
    // Without a clip it does nothing.
    void Play();
    void Stop();
    // Playing, and either looping or not yet through one pass of the clip.
    bool isPlaying() const;

    // A disabled source falls silent, as a speaker switched off would.
    void OnDisable() override { Stop(); }

    // The mixer every source plays through; null silences them. The platform installs it
    // before the scene is built and removes it only after the scene is gone.
    static void SetOutput(AudioOut* out) { output_ = out; }
    static AudioOut* output() { return output_; }

private:
    static inline AudioOut* output_ = nullptr;

    bool playing_ = false;
    double startedAt_ = 0;
    AudioOut::Voice voice_ = AudioOut::kNoVoice;
    // The mixer that took the voice, so a stop reaches the one that started it.
    AudioOut* voiceOut_ = nullptr;
};

}  // namespace engine
