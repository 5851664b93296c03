#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/json/JsonRecord.h"

namespace game {

// One outfit the store sells: the helmet, shield and sword the player's figures wear in it
// (all three empty: each figure draws its own, the frontier's mixed look), its price in
// coins, and how its tile draws it (a hat shape and the three pieces' colours).
struct Outfit {
    std::string id;
    std::string caption;
    int price = 0;
    std::string helmet;
    std::string shield;
    std::string sword;
    // "cap", "brim" or "plume".
    std::string hat;
    engine::Color hatColor = engine::Color::white();
    engine::Color shieldColor = engine::Color::white();
    engine::Color swordColor = engine::Color::white();

    bool Mixed() const { return helmet.empty(); }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("caption", caption);
        v("price", price);
        v("helmet", helmet);
        v("shield", shield);
        v("sword", sword);
        v("hat", hat);
        v("hatColor", hatColor);
        v("shieldColor", shieldColor);
        v("swordColor", swordColor);
    }
};

// The store's stock, in the order of its tiles (content/store.json). The first outfit is
// the one every player starts in; it must be free.
class OutfitCatalogue {
public:
    std::vector<Outfit> outfits;

    const Outfit* Get(std::string_view id) const;

    // `wardrobe` lists the item ids a figure can wear; an outfit naming another is refused.
    bool LoadFromFile(const std::filesystem::path& path, const std::vector<std::string>& wardrobe,
                      std::string& error);
    bool LoadFromJson(const engine::ordered_json& json, std::string_view name,
                      const std::vector<std::string>& wardrobe, std::string& error);
};

}  // namespace game
