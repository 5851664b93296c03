#pragma once

#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace game {

// Keeps a stored record that the game could not take as it was, before the game starts
// over or repairs it, so that nothing the player had is ever thrown away unseen.
class RecordRescue {
public:
    static constexpr int kMaxCopies = 20;

    // Stores `text` under "<key>.corrupt", or "<key>.corrupt.2", ".3", ... when earlier
    // copies hold something else; a slot that already holds the same text is reused.
    // Returns the key used, or an empty string when every slot is taken (nothing written).
    static std::string KeepCopy(engine::KeyValueStore& store, std::string_view key, std::string_view text);
};

}  // namespace game
