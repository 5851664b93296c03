#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/Country.h"
#include "progression/StateSettings.h"

namespace game {

// Holds the campaign, reads it from the device's store at start-up, writes it back whole as
// one JSON string, and chooses the state of the next level.
class StateStorage {
public:
    // `random` is the world's generator, so a fixed seed replays the same campaign draws.
    StateStorage(engine::KeyValueStore& store, engine::Random& random);

    std::string saveString = "_countrySave";
    // One entry per state, filled from content.
    std::vector<StateSettings> stateSettings;

    // Shared by reference: the lifecycle changes owners in place.
    game::Country& Country() { return country_; }
    const game::Country& Country() const { return country_; }

    // Reads the campaign (the default one when nothing is stored) and shows the campaign
    // map. A stored campaign the game cannot take as it is stays in the store under
    // "<key>.corrupt"; the campaign of the store's backup is taken instead when that one is
    // sound, else a list that is not the fifteen states once each is rebuilt in the default
    // order, keeping the owner of every state it named. What the game goes on with is
    // written back at once.
    void Load();
    // Writes nothing until Load has run (see PlayerStorage::SavePlayer).
    void Save();
    bool Loaded() const { return loaded_; }

    // The first enemy-held state in list order. When the player holds them all, one of them
    // other than the last of the list goes back to a random enemy and is returned.
    StateType GetNextState();
    // The first entry for that state, or null.
    const StateSettings* GetStateSettings(StateType type) const;

    engine::KeyValueStore& Store() { return *store_; }

private:
    struct Reading;
    static Reading Check(const std::string& text);
    game::Country ReadStored(const std::string& text);

    engine::KeyValueStore* store_;
    engine::Random* random_;
    game::Country country_;
    bool loaded_ = false;
};

}  // namespace game
