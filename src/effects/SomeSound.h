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

    // Only MainMelody obeys the music switch; everything else is an effect.
    bool IsMusic() const { return IsMusic(soundType); }
    static bool IsMusic(SoundType type) { return type == SoundType::MainMelody; }
};

}  // namespace game
