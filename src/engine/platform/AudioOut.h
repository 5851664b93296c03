#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The device's mixer. A voice is one clip sounding: a one-shot ends by itself, a looping
// one sounds until it is stopped. Calls return at once.
class AudioOut {
public:
    using Voice = uint32_t;
    static constexpr Voice kNoVoice = 0;

    virtual ~AudioOut() = default;
    // `clip` is a name the synthesizer knows; `volume` runs from 0 to 1.
    virtual Voice Start(std::string_view clip, float volume, bool loop) = 0;
    // A voice that has already ended, or one never started, is ignored.
    virtual void Stop(Voice voice) = 0;
};

// Headless stand-in: keeps a record of what the game asked to hear (tests and the
// simulator read it). It has no notion of clip lengths, so a voice counts as sounding
// until the game stops it.
class RecordingAudioOut final : public AudioOut {
public:
    struct Call {
        enum class Kind { Start, Stop } kind;
        Voice voice = kNoVoice;
        std::string clip;
        float volume = 0;
        bool loop = false;
    };

    Voice Start(std::string_view clip, float volume, bool loop) override {
        const Voice voice = next_++;
        calls_.push_back({Call::Kind::Start, voice, std::string(clip), volume, loop});
        sounding_.push_back(calls_.back());
        return voice;
    }
    void Stop(Voice voice) override {
        auto it =
            std::find_if(sounding_.begin(), sounding_.end(), [&](const Call& c) { return c.voice == voice; });
        if (it == sounding_.end()) return;
        calls_.push_back({Call::Kind::Stop, voice, it->clip, it->volume, it->loop});
        sounding_.erase(it);
    }

    const std::vector<Call>& calls() const { return calls_; }
    // The clips started and not yet stopped, oldest first.
    std::vector<std::string> sounding() const {
        std::vector<std::string> out;
        for (const Call& c : sounding_) out.push_back(c.clip);
        return out;
    }
    size_t startCount() const {
        return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(),
                                                 [](const Call& c) { return c.kind == Call::Kind::Start; }));
    }
    void clear() {
        calls_.clear();
        sounding_.clear();
    }

private:
    std::vector<Call> calls_;
    std::vector<Call> sounding_;
    Voice next_ = 1;
};

}  // namespace engine
