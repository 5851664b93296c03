/*
 * Keeps the owned ids and the worn id in line with the catalogue, and derives from the worn id the
 * pieces the figures show. Load must come first: Save, Buy and Wear do nothing before it. Each
 * change of the worn id is followed by Dress, so the pieces match it.
 */
#include "progression/WardrobeStorage.h"

#include <algorithm>
#include <optional>

#include "engine/json/JsonRecord.h"
#include "progression/Player.h"
#include "progression/PlayerStorage.h"

namespace game {

WardrobeStorage::WardrobeStorage(engine::KeyValueStore& store, const OutfitCatalogue& catalogue)
    : store_(&store), catalogue_(&catalogue) {}

void WardrobeStorage::Load() {
    Record record;
    const std::string text = store_->GetString(saveKey);
    // The reset discards whatever a failed read left behind, so Tidy starts as if nothing were
    // stored.
    if (!text.empty() && !engine::JsonRecord::FromJson(text, record)) record = {};
    owned_ = std::move(record.owned);
    wearing_ = std::move(record.wearing);
    loaded_ = true;
    Tidy();
    Dress();
}

// Rebuilding in catalogue order drops unknown and repeated ids together: stored b, b, x against a
// free a and a priced b becomes a, b.
void WardrobeStorage::Tidy() {
    std::vector<std::string> owned;
    for (const game::Outfit& o : catalogue_->outfits) {
        const bool had = std::find(owned_.begin(), owned_.end(), o.id) != owned_.end();
        if (had || o.price == 0) owned.push_back(o.id);
    }
    owned_ = std::move(owned);
    // Owns searches owned_, so this check has to follow the replacement above.
    if (!Owns(wearing_)) wearing_ = catalogue_->outfits.empty() ? std::string() : catalogue_->outfits[0].id;
}

void WardrobeStorage::Dress() {
    const game::Outfit* o = catalogue_->Get(wearing_);
    // An id the catalogue lacks and a mixed outfit both give empty pieces.
    outfit_ = o && !o->Mixed() ? UnitSet::Outfit{o->helmet, o->shield, o->sword} : UnitSet::Outfit{};
}

void WardrobeStorage::Save() {
    if (!loaded_) return;
    store_->SetString(saveKey, engine::JsonRecord::ToJson(Record{owned_, wearing_}));
}

bool WardrobeStorage::Owns(const std::string& id) const {
    return std::find(owned_.begin(), owned_.end(), id) != owned_.end();
}

WardrobeStorage::Deal WardrobeStorage::Buy(const std::string& id, PlayerStorage& player) {
    if (!loaded_ || !player.Loaded()) return Deal::NotLoaded;
    const game::Outfit* o = catalogue_->Get(id);
    if (!o) return Deal::Unknown;
    if (Owns(id)) return Deal::AlreadyOwned;
    Player& record = player.ConcretePlayer();
    // The last refusal, still ahead of any change; coins equal to the price are enough.
    if (record.PlayerCoins() < o->price) return Deal::TooDear;
    // One write for both: coins taken and the outfit not given, or the other way round,
    // must never be what a crash leaves.
    engine::KeyValueStore::Batch batch(*store_);
    record.ChangeCoins(-o->price);
    owned_.push_back(id);
    wearing_ = id;
    Dress();
    // Both saves must run while the batch is open, which lasts until the return.
    player.SavePlayer();
    Save();
    return Deal::Bought;
}

bool WardrobeStorage::Wear(const std::string& id) {
    if (!loaded_ || !Owns(id)) return false;
    wearing_ = id;
    Dress();
    Save();
    return true;
}

}  // namespace game
