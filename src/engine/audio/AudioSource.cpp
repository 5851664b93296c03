/*
 * Play records a start time and asks the mixer for a voice, Stop gives the voice back, and
 * isPlaying is worked out from the start time, not from the mixer.
 */
#include "engine/audio/AudioSource.h"

#include "engine/World.h"
#include "engine/audio/AudioClip.h"

namespace engine {

void AudioSource::Play() {
    if (!clip) return;
    Stop();
    playing_ = true;
    startedAt_ = world().time().unscaledTimeAsDouble();
    if (output_) {
        voice_ = output_->Start(clip->name, volume, loop);
        voiceOut_ = output_;
    }
}

void AudioSource::Stop() {
    playing_ = false;
    // The voice is stopped only while its mixer is still the installed one; otherwise the handle
    // is just forgotten.
    if (voice_ != AudioOut::kNoVoice && voiceOut_ && voiceOut_ == output_) voiceOut_->Stop(voice_);
    voice_ = AudioOut::kNoVoice;
    voiceOut_ = nullptr;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    return world().time().unscaledTimeAsDouble() - startedAt_ < static_cast<double>(clip->length);
}

}  // namespace engine
