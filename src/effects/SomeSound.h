#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/audio/AudioClip.h"

namespace game {

// One catalogued sound: a few takes of it, one picked at random each time it plays so a
// repeated click does not sound mechanical.
struct SomeSound {
    SoundType soundType = SoundType::None;
    float soundVolume = 1;
    std::vector<engine::AudioClip> audioClip;
    // How many players may sound it at once (0: no limit), and the least time between two of
    // its starts (0: none): a crowd fighting asks for a blow many times a second, and the
    // player needs to hear that there is a fight, not every blow of it.
    int maxVoices = 0;
    float minInterval = 0;

    // Only MainMelody obeys the music switch; everything else is an effect.
    bool IsMusic() const { return IsMusic(soundType); }
    static bool IsMusic(SoundType type) { return type == SoundType::MainMelody; }
};

}  // namespace game
