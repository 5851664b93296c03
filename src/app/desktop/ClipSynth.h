#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Makes the game's sounds in code, so the build ships no sample files: a click for buttons,
// the looping tune, the win and lose stings. Any other clip name gets a short blip whose
// pitch comes from the name, so new sounds in the content are heard (and told apart) at once.
class ClipSynth {
public:
    static const std::vector<std::string>& KnownClips();
    static bool Knows(std::string_view clip);
    // Mono samples in [-1, 1].
    static std::vector<float> Render(std::string_view clip, int sampleRate);
};

}  // namespace desktop
