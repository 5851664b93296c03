#include "app/desktop/SdlAudioOut.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/desktop/ClipSynth.h"

namespace desktop {

namespace {
// Enough for every sound the game overlaps; past it the oldest one-shot gives way.
constexpr size_t kMaxVoices = 32;
// No clip sounds more than this many times at once: a crowd's blows past it add only noise,
// and the oldest of them gives way, as a whole past kMaxVoices does.
constexpr size_t kMaxVoicesPerClip = 5;
// The mix never goes above this: a little under full scale, so no sum of voices clips.
constexpr float kCeiling = 0.9f;
// Seconds the limiter takes to let the level back up once a loud moment has passed.
constexpr double kLimiterRelease = 0.2;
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
    Samples samples = ClipFor(clip);
    if (samples->empty()) return kNoVoice;
    std::lock_guard lock(mutex_);
    const auto sameClip = [&samples](const Playing& p) { return p.samples == samples; };
    if (!loop &&
        static_cast<size_t>(std::count_if(playing_.begin(), playing_.end(), sameClip)) >= kMaxVoicesPerClip)
        playing_.erase(std::find_if(playing_.begin(), playing_.end(), sameClip));
    if (playing_.size() >= kMaxVoices) {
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
            if (p.fade > 0) gain *= static_cast<float>(p.fade--) / kStopFade;
            const float v = s[p.position++] * gain;
            for (size_t c = 0; c < channels; ++c) out[static_cast<size_t>(f) * channels + c] += v;
        }
    }
    std::erase_if(playing_, [](const Playing& p) {
        return p.fade == 0 || (!p.loop && p.position >= p.samples->size());
    });
    Limit(out, frames, channels);
}

void SdlAudioOut::Limit(float* out, int frames, size_t channels) {
    // Down at once on a peak, back up slowly: the level dips under a crowd instead of clipping.
    const float release = static_cast<float>(1.0 - std::exp(-1.0 / (kLimiterRelease * rate_)));
    for (int f = 0; f < frames; ++f) {
        float* frame = out + static_cast<size_t>(f) * channels;
        float peak = 0;
        for (size_t c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
        const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
        gain_ = wanted < gain_ ? wanted : gain_ + (wanted - gain_) * release;
        for (size_t c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * gain_, -kCeiling, kCeiling);
    }
}

void SdlAudioOut::Callback(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudioOut*>(self);
    // Converts bytes to frames: 8192 bytes of stereo floats are 8192 / 4 / 2 = 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / std::max(audio->channels_, 1);
    audio->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace desktop
