#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/platform/AudioOut.h"

namespace web {

// The page's speaker: a Web Audio context that plays the same synthesized clips as the
// desktop (ClipSynth), one buffer per clip made on its first use. Browsers keep the context
// suspended until the player first touches the page; until then one-shots are skipped and
// loops (the music) start silent and are heard from that first touch on.
class WebAudioOut final : public engine::AudioOut {
public:
    WebAudioOut();
    Voice Start(std::string_view clip, float volume, bool loop) override;
    void Stop(Voice voice) override;

private:
    int rate_ = 0;
    std::set<std::string, std::less<>> made_;
};

}  // namespace web
