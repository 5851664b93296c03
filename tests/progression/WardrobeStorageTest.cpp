/*
 * Checks the outfits a player owns and wears against the catalogue that sells them. A
 * WardrobeStorage reads its record from the store on Load and needs the catalogue to decide which
 * stored ids still count; Buy also needs a loaded PlayerStorage on the same store, because coins
 * and outfit are saved together. The last test covers the catalogue's own file and the rules it
 * must meet before a wardrobe can rely on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "progression/OutfitCatalogue.h"
#include "progression/PlayerStorage.h"
#include "progression/WardrobeStorage.h"

namespace {
using game::WardrobeStorage;

// The item names an outfit may use; "crown" in the last test is refused because it is not among
// them.
const std::vector<std::string> kWardrobe{"kepi", "star", "sabre", "plume"};

// The first outfit is free and belongs to each player, and it names no helmet, shield or sword.
// The prices 100 and 300 lie on either side of the 150 coins used below.
game::OutfitCatalogue Catalogue() {
    game::OutfitCatalogue c;
    c.outfits = {{"mixed", "Mixed", 0, "", "", "", "cap"},
                 {"blue", "Blue", 100, "kepi", "star", "sabre", "cap"},
                 {"gold", "Gold", 300, "plume", "star", "sabre", "plume"}};
    return c;
}

// Whatever the store holds, a start gives a record the game can dress figures from.
TEST(Wardrobe, AStoredRecordIsTakenForWhatTheStoreStillSells) {
    // In the third case "gone" is no longer sold and is dropped, while "gold" is sold but not
    // owned, so the player is put back into "mixed". The first outfit is owned in all cases, even
    // when the record does not list it.
    const struct Case {
        const char* stored;
        std::vector<std::string> owned;
        std::string wearing;
    } cases[] = {
        {"", {"mixed"}, "mixed"},
        {R"({"owned":["blue"],"wearing":"blue"})", {"mixed", "blue"}, "blue"},
        {R"({"owned":["blue","gone"],"wearing":"gold"})", {"mixed", "blue"}, "mixed"},
        {"not json", {"mixed"}, "mixed"},
    };
    const game::OutfitCatalogue catalogue = Catalogue();
    for (const Case& c : cases) {
        engine::MemoryKeyValueStore store;
        // An empty text is not written, so the key stays absent and Load meets a store without a
        // record.
        if (*c.stored) store.SetString("_wardrobeSave", c.stored);
        WardrobeStorage wardrobe(store, catalogue);
        wardrobe.Load();
        for (const game::Outfit& o : catalogue.outfits) {
            const bool owned = std::find(c.owned.begin(), c.owned.end(), o.id) != c.owned.end();
            EXPECT_EQ(wardrobe.Owns(o.id), owned) << c.stored << " " << o.id;
        }
        EXPECT_EQ(wardrobe.Wearing(), c.wearing) << c.stored;
    }
}

TEST(Wardrobe, ABuyTakesThePriceOnceInTheSameWriteAsTheOutfit) {
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    game::PlayerStorage player(store, clock);
    const game::OutfitCatalogue catalogue = Catalogue();
    WardrobeStorage wardrobe(store, catalogue);
    // Neither record is loaded yet, so the deal is refused before any price is looked at.
    EXPECT_EQ(wardrobe.Buy("blue", player), WardrobeStorage::Deal::NotLoaded);
    player.LoadPlayer();
    wardrobe.Load();
    player.ConcretePlayer().ChangeCoins(150);
    // Counted after the coins are added, so that the difference below belongs to the purchases
    // alone. The refused one for "gold" must not write either.
    const int writes = store.writes();
    EXPECT_EQ(wardrobe.Buy("gold", player), WardrobeStorage::Deal::TooDear);
    EXPECT_EQ(wardrobe.Buy("blue", player), WardrobeStorage::Deal::Bought);
    EXPECT_EQ(store.writes(), writes + 1) << "coins and outfit in one write";
    EXPECT_EQ(wardrobe.Buy("blue", player), WardrobeStorage::Deal::AlreadyOwned);
    EXPECT_EQ(wardrobe.Buy("nothing", player), WardrobeStorage::Deal::Unknown);
    // 150 - 100 = 50: the refused deals and the second try at "blue" cost nothing.
    EXPECT_EQ(player.ConcretePlayer().PlayerCoins(), 50);
    // Buying also puts the outfit on, as Wear has not been called yet.
    EXPECT_EQ(wardrobe.Outfit(), (game::UnitSet::Outfit{"kepi", "star", "sabre"}));
    EXPECT_NE(store.GetString("_playerSave_SW").find("\"playerCoins\":50"), std::string::npos);
    EXPECT_TRUE(wardrobe.Wear("mixed"));
    EXPECT_EQ(wardrobe.Outfit(), game::UnitSet::Outfit{}) << "the mixed look: each figure draws its own";
    // "gold" is in the catalogue but was never paid for, so it cannot be worn.
    EXPECT_FALSE(wardrobe.Wear("gold"));
}

TEST(Wardrobe, TheStoreFileIsCheckedForWhatTheReaderCannotSee) {
    const struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"outfits":[]})", "outfits: the store needs at least"},
        {R"({"outfits":[{"id":"a","caption":"A","price":5,"helmet":"","shield":"","sword":"","hat":"cap",
            "hatColor":{"r":1,"g":1,"b":1,"a":1},"shieldColor":{"r":1,"g":1,"b":1,"a":1},
            "swordColor":{"r":1,"g":1,"b":1,"a":1}}]})",
         "outfits[0].price: the first outfit is every player's own, so it is free"},
        {R"({"outfits":[{"id":"a","caption":"A","price":0,"helmet":"crown","shield":"star","sword":"sabre",
            "hat":"cap","hatColor":{"r":1,"g":1,"b":1,"a":1},"shieldColor":{"r":1,"g":1,"b":1,"a":1},
            "swordColor":{"r":1,"g":1,"b":1,"a":1}}]})",
         "outfits[0].helmet: \"crown\" is no wardrobe item"},
    };
    for (const Case& c : cases) {
        engine::ordered_json json;
        // The text must parse, so that the refusal below comes from the catalogue's own checks and
        // not from broken JSON.
        ASSERT_TRUE(engine::JsonRecord::Parse(c.json, json)) << c.json;
        game::OutfitCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.LoadFromJson(json, "store.json", kWardrobe, error));
        // The expected text is a part of the message, so wording around it can change without
        // breaking the case.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
