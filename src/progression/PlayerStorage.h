#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/Player.h"

namespace game {

class GameStorage;

// Holds the player's record, reads it from the device's store at start-up and writes it
// back whole as one JSON string under one key.
class PlayerStorage {
public:
    // `gameStorage` supplies the rate-us thresholds; without one the defaults apply.
    PlayerStorage(engine::KeyValueStore& store, engine::Clock& clock, GameStorage* gameStorage = nullptr);

    GameStorage* gameStorageSO = nullptr;
    std::string playerPrefsSaveString = "_playerSave_SW";

    // Shared by reference: the lifecycle and the info bar change it in place.
    Player& ConcretePlayer() { return concretePlayer_; }
    const Player& ConcretePlayer() const { return concretePlayer_; }

    // Reads the record (a new one when nothing is stored), applies its settings and tells
    // the game the player is there. A stored string the game cannot take as it is stays
    // in the store under "<key>.corrupt" and the log says so; the game then goes on with
    // the record of the store's backup when that one is sound, else with what could be
    // kept of the damaged one (defaults for the rest), and writes that back at once.
    void LoadPlayer();
    // Writes nothing until LoadPlayer has run: a pause or quit during the promo must not
    // replace a stored record with one that was never read.
    void SavePlayer();
    bool Loaded() const { return loaded_; }
    // The store the records go to; the lifecycle batches both records' saves on it.
    engine::KeyValueStore& Store() { return *store_; }

    void ApplyPlayerSettings();
    void TryRateUS(RateUsResultType result);
    bool PlayerCanRate() const;
    // Whether the end of this level may be covered by an interstitial advert.
    bool PlayerCanSeeInterstitial(int levelPlayed) const;

private:
    struct Reading;
    static Reading Check(const std::string& text);
    Player ReadStored(const std::string& text);

    engine::KeyValueStore* store_;
    engine::Clock* clock_;
    Player concretePlayer_;
    bool loaded_ = false;
};

}  // namespace game
