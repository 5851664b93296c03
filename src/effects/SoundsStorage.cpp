/*
 * Loads the sound catalogue from JSON and answers lookups in it. A load has two stages: the file
 * is read into plain entries that keep the type as text, then ToCatalogue resolves the names,
 * checks the ranges and replaces the stored list only if every entry passes. The play entry points
 * do not touch the list themselves: they raise SoundManager's channels, and the manager looks the
 * sound up through GetConcreteSound.
 */
#include "effects/SoundsStorage.h"

#include <cmath>

#include "core/ContentFile.h"
#include "effects/SoundManager.h"

namespace game {
namespace {

// The file's shape: as the catalogue, but with the type by name, since designers read and
// edit this file by hand and numbers would hide which sound is which.
struct SoundEntry {
    std::string soundType;
    float soundVolume = 1;
    std::vector<engine::AudioClip> audioClip;
    int maxVoices = 0;
    float minInterval = 0;

    template <class V>
    void Fields(V& v) {
        v("soundType", soundType);
        v("soundVolume", soundVolume);
        v("audioClip", audioClip);
        v("maxVoices", maxVoices);
        v("minInterval", minInterval);
    }
};

struct SoundsFile {
    std::vector<SoundEntry> someSounds;

    template <class V>
    void Fields(V& v) {
        v("someSounds", someSounds);
    }
};

// Walks the enum from 0 until ToString answers "?", so the values must be contiguous from 0 and
// each must have a name: a gap would hide every type after it. The match is exact, case included,
// and a failure leaves out unchanged.
bool TypeByName(const std::string& name, SoundType& out) {
    for (int i = 0;; ++i) {
        const std::string_view known = ToString(static_cast<SoundType>(i));
        if (known == "?") return false;
        if (known == name) {
            out = static_cast<SoundType>(i);
            return true;
        }
    }
}

// Checks what the record reader cannot: names, ranges and repeats.
bool ToCatalogue(const SoundsFile& file, const std::string& name, std::vector<SomeSound>& out,
                 std::string& error) {
    // Built apart from out, so an error in a late entry leaves the caller's list untouched.
    std::vector<SomeSound> sounds;
    for (size_t i = 0; i < file.someSounds.size(); ++i) {
        const SoundEntry& entry = file.someSounds[i];
        const std::string where = name + ": someSounds[" + std::to_string(i) + "]";
        SomeSound sound;
        // None is refused even when the name resolves, since players use it to mean that they hold
        // no sound.
        if (!TypeByName(entry.soundType, sound.soundType) || sound.soundType == SoundType::None) {
            error = where + ".soundType: \"" + entry.soundType + "\" is not a sound type";
            return false;
        }
        for (const SomeSound& earlier : sounds) {
            if (earlier.soundType == sound.soundType) {
                // Only the first record of a type is ever played; a second one is a slip.
                error = where + ".soundType: " + entry.soundType + " is listed twice";
                return false;
            }
        }
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too.
        if (!(entry.soundVolume >= 0 && entry.soundVolume <= 1)) {
            error = where + ".soundVolume: must be between 0 and 1";
            return false;
        }
        // An empty list passes; PlaySound then leaves its player silent.
        for (size_t c = 0; c < entry.audioClip.size(); ++c) {
            const engine::AudioClip& clip = entry.audioClip[c];
            const std::string at = where + ".audioClip[" + std::to_string(c) + "]";
            if (clip.name.empty()) {
                error = at + ".name: missing";
                return false;
            }
            // The first test catches zero, negatives and NaN; infinity is above 0 and needs the
            // second.
            if (!(clip.length > 0) || !std::isfinite(clip.length)) {
                error = at + ".length: must be above 0";
                return false;
            }
            // An hour is far beyond any tune of the game; more is a slip of a digit or a unit.
            if (clip.length > 3600) {
                error = at + ".length: must be at most 3600 seconds";
                return false;
            }
        }
        if (entry.maxVoices < 0 || entry.maxVoices > 64) {
            error = where + ".maxVoices: must be 0 (no limit) to 64";
            return false;
        }
        if (!(entry.minInterval >= 0 && entry.minInterval <= 10)) {
            error = where + ".minInterval: must be 0 to 10 seconds";
            return false;
        }
        sound.maxVoices = entry.maxVoices;
        sound.minInterval = entry.minInterval;
        sound.soundVolume = entry.soundVolume;
        sound.audioClip = entry.audioClip;
        sounds.push_back(std::move(sound));
    }
    out = std::move(sounds);
    return true;
}

}  // namespace

// The pointer leads into someSounds, so a successful reload or a change to the list can leave it
// dangling. Callers must expect null for a type the file does not list.
const SomeSound* SoundsStorage::GetConcreteSound(SoundType soundType) const {
    for (const SomeSound& s : someSounds)
        if (s.soundType == soundType) return &s;
    return nullptr;
}

// Going through the channel keeps the manager's switches and limits in force; the caller is not
// told whether anything sounded.
void SoundsStorage::SomeSoundPlay(SoundType soundType) const {
    SoundManager::PlaySomeSoundOnce.Raise(soundType);
}

void SoundsStorage::SomeSoundPlayContinuous(SoundType soundType, std::function<bool()> factor) const {
    SoundManager::PlaySomeSoundContinuous.Raise(soundType, std::move(factor));
}

bool SoundsStorage::LoadFromFile(const std::filesystem::path& path, std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    return LoadFromJson(content.json, path.string(), error);
}

bool SoundsStorage::LoadFromJson(const engine::ordered_json& json, std::string_view name,
                                 std::string& error) {
    SoundsFile file;
    if (!ContentFile::LoadRecord(json, name, "the sound catalogue", file, error)) return false;
    return ToCatalogue(file, std::string(name), someSounds, error);
}

}  // namespace game
