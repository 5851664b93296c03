#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "effects/SomeSound.h"
#include "engine/json/JsonRecord.h"

namespace game {

// The sound catalogue, filled from content/sounds.json. Players keep pointers to its clips
// while they sound, so it is not changed once the scene runs.
class SoundsStorage {
public:
    std::vector<SomeSound> someSounds;

    // The first record of that type, or none.
    const SomeSound* GetConcreteSound(SoundType soundType) const;

    // Entry points for actions bound in the editor; the game's code raises the channels itself.
    void SomeSoundPlay(SoundType soundType) const;
    void SomeSoundPlayContinuous(SoundType soundType, std::function<bool()> factor) const;

    // The file names each sound by its SoundType name:
    //   {"someSounds": [{"soundType": "ButtonClick", "soundVolume": 0.8,
    //                    "audioClip": [{"name": "button_click", "length": 0.12}]}]}
    // Anything that does not fit fails the whole load with "<file>: <what is wrong>" and
    // leaves the storage as it was.
    bool LoadFromFile(const std::filesystem::path& path, std::string& error);
    bool LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error);
};

}  // namespace game
