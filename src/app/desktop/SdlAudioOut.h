#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/AudioOut.h"

namespace desktop {

// The desktop's speaker: an SDL audio device whose callback mixes the voices the game
// started. The game thread and the device thread share only the voice list, under a lock
// held for one mix at a time; the callback never reaches into game code.
class SdlAudioOut final : public engine::AudioOut {
public:
    SdlAudioOut() = default;
    ~SdlAudioOut() override;
    SdlAudioOut(const SdlAudioOut&) = delete;
    SdlAudioOut& operator=(const SdlAudioOut&) = delete;

    // Call after SDL_Init(SDL_INIT_AUDIO). Without a device the game plays on in silence.
    bool Open(std::string& error);
    // Stops the device; voices are dropped. Safe to call twice.
    void Close();
    bool open() const { return device_ != 0; }

    Voice Start(std::string_view clip, float volume, bool loop) override;
    void Stop(Voice voice) override;

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    size_t soundingCount() const;
    // Adds `frames` frames of interleaved samples into `out` (cleared first), held under full
    // scale by a limiter. The device calls it; with no device open anyone may.
    void Mix(float* out, int frames);

private:
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Playing {
        Voice voice;
        Samples samples;
        size_t position;
        float volume;
        bool loop;
        // Samples left of the fade after a stop; negative while the voice plays on.
        int fade;
    };

    static void Callback(void* self, uint8_t* stream, int bytes);
    void Limit(float* out, int frames, size_t channels);
    Samples ClipFor(std::string_view clip);

    uint32_t device_ = 0;
    int rate_ = 48000;
    int channels_ = 2;
    // Only the game thread touches the clip cache; voices keep their clip alive besides.
    std::unordered_map<std::string, Samples> clips_;
    mutable std::mutex mutex_;
    std::vector<Playing> playing_;
    Voice next_ = 1;
    // The limiter's gain now; only the mix touches it.
    float gain_ = 1;
};

}  // namespace desktop
