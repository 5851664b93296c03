#pragma once

#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "progression/OutfitCatalogue.h"
#include "units/UnitSet.h"

namespace game {

class PlayerStorage;

// The outfits the player owns and the one they wear, stored as one JSON string under its
// own key beside the player record and the campaign:
//   {"owned":["volunteers","trooper"],"wearing":"trooper"}
// A purchase writes this record and the player record (with the coins it took) in one
// write, so a store that survives a crash holds both or neither.
class WardrobeStorage {
public:
    WardrobeStorage(engine::KeyValueStore& store, const OutfitCatalogue& catalogue);

    std::string saveKey = "_wardrobeSave";

    enum class Deal { Bought, AlreadyOwned, TooDear, Unknown, NotLoaded };

    // Reads the record; ids the store no longer sells are dropped, the free outfits are
    // always owned, and an outfit not owned is never worn. Nothing unreadable stops a start:
    // it only leaves the player in the first outfit.
    void Load();
    // Writes nothing until Load has run, like the player record.
    void Save();
    bool Loaded() const { return loaded_; }

    bool Owns(const std::string& id) const;
    const std::string& Wearing() const { return wearing_; }
    // Takes the price from the player's coins, owns and wears the outfit, and saves both
    // records at once; anything else changes nothing.
    Deal Buy(const std::string& id, PlayerStorage& player);
    // Wears an outfit already owned, saved at once; false when it is not owned.
    bool Wear(const std::string& id);

    // What the player's figures wear: empty pieces leave each figure to draw its own. The
    // figures keep a pointer to it, so it changes in place.
    const UnitSet::Outfit& Outfit() const { return outfit_; }
    const OutfitCatalogue& Catalogue() const { return *catalogue_; }

    struct Record {
        std::vector<std::string> owned;
        std::string wearing;

        template <class V>
        void Fields(V& v) {
            v("owned", owned);
            v("wearing", wearing);
        }
    };

private:
    void Tidy();
    void Dress();

    engine::KeyValueStore* store_;
    const OutfitCatalogue* catalogue_;
    std::vector<std::string> owned_;
    std::string wearing_;
    UnitSet::Outfit outfit_;
    bool loaded_ = false;
};

}  // namespace game
