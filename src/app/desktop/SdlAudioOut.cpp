/*
 * Plays synthesised clips by summing the active voices into an SDL device's float buffer. Starting
 * a sound fetches its cached samples and appends a voice; the device callback then mixes the
 * voices, advances them and removes the finished ones. Stopping only marks a voice, and the mixer
 * carries out the fade. The voice list is guarded by the mutex, while the rate and channel count
 * are set during opening, before the device is unpaused.
 */
#include "app/desktop/SdlAudioOut.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "app/desktop/ClipSynth.h"

namespace desktop {

namespace {
// Enough for every sound the game overlaps; past it the oldest one-shot gives way.
constexpr size_t kMaxVoices = 32;
// A stopped voice fades over a few milliseconds instead of clicking off.
constexpr int kStopFade = 256;
}  // namespace

SdlAudioOut::~SdlAudioOut() {
    Close();
}

bool SdlAudioOut::Open(std::string& error) {
    // Reopening ends the old callback first, because it reads the channel count changed below.
    Close();
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOut::Callback;
    want.userdata = this;
    // Only the frequency may differ from the request. SDL converts the rest, so the callback can
    // rely on float samples.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    // Cached clips were rendered for the old rate and would play at the wrong speed and pitch.
    if (have.freq != rate_) clips_.clear();
    rate_ = have.freq;
    channels_ = have.channels;
    // The tune takes a moment to make; better now than on the first frame that wants it.
    for (const std::string& name : ClipSynth::KnownClips()) ClipFor(name);
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOut::Close() {
    if (device_ != 0) {
        // Returns once the callback has finished its last buffer.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    // Taken only after the device is closed: closing waits for the callback, which needs this same
    // lock in Mix, so holding it earlier could deadlock.
    std::lock_guard lock(mutex_);
    playing_.clear();
}

SdlAudioOut::Samples SdlAudioOut::ClipFor(std::string_view clip) {
    std::string name(clip);
    auto it = clips_.find(name);
    if (it == clips_.end())
        it = clips_.emplace(name, std::make_shared<const std::vector<float>>(ClipSynth::Render(clip, rate_)))
                 .first;
    return it->second;
}

engine::AudioOut::Voice SdlAudioOut::Start(std::string_view clip, float volume, bool loop) {
    // Fetched before locking, so rendering a new clip does not hold up the device thread.
    Samples samples = ClipFor(clip);
    // Mix rewinds a looping voice to sample 0, which an empty clip does not have.
    if (samples->empty()) return kNoVoice;
    std::lock_guard lock(mutex_);
    if (playing_.size() >= kMaxVoices) {
        // New voices join at the back, so the first one-shot found is the oldest. If all 32 are
        // loops, the oldest loop goes instead.
        auto oldest =
            std::find_if(playing_.begin(), playing_.end(), [](const Playing& p) { return !p.loop; });
        playing_.erase(oldest == playing_.end() ? playing_.begin() : oldest);
    }
    const Voice voice = next_++;
    playing_.push_back({voice, std::move(samples), 0, std::clamp(volume, 0.0f, 1.0f), loop, -1});
    return voice;
}

void SdlAudioOut::Stop(Voice voice) {
    std::lock_guard lock(mutex_);
    // A voice already fading is left alone, so a second stop does not restart its fade. An unknown
    // voice changes nothing.
    for (Playing& p : playing_)
        if (p.voice == voice && p.fade < 0) p.fade = kStopFade;
}

size_t SdlAudioOut::soundingCount() const {
    std::lock_guard lock(mutex_);
    return playing_.size();
}

void SdlAudioOut::Mix(float* out, int frames) {
    const size_t channels = static_cast<size_t>(std::max(channels_, 1));
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    std::lock_guard lock(mutex_);
    for (Playing& p : playing_) {
        const std::vector<float>& s = *p.samples;
        for (int f = 0; f < frames && p.fade != 0; ++f) {
            if (p.position >= s.size()) {
                if (!p.loop) break;
                p.position = 0;
            }
            float gain = p.volume;
            // Gain runs from 256/256 down to 1/256, about 5 ms at 48000 Hz. Reaching 0 ends the
            // loop above and marks the voice for removal.
            if (p.fade > 0) gain *= static_cast<float>(p.fade--) / kStopFade;
            const float v = s[p.position++] * gain;
            for (size_t c = 0; c < channels; ++c) out[static_cast<size_t>(f) * channels + c] += v;
        }
    }
    std::erase_if(playing_, [](const Playing& p) {
        return p.fade == 0 || (!p.loop && p.position >= p.samples->size());
    });
    // Limits the finished sum, not each voice: two voices at 0.8 add up to 1.6 and come out as 1.
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SdlAudioOut::Callback(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudioOut*>(self);
    // Converts bytes to frames: 8192 bytes of stereo floats are 8192 / 4 / 2 = 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / std::max(audio->channels_, 1);
    audio->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace desktop
