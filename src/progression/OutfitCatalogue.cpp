/*
 * Turns the store's JSON into a checked list of outfits and finds them by id. Loading from a path
 * reads the content first and then takes the same route as a ready JSON document: the record
 * reader fills a temporary StoreFile, the outfits are checked in order, and the list replaces the
 * catalogue's own once all have passed. A failed load leaves the earlier stock in place and puts
 * the first problem found in the error string.
 */
#include "progression/OutfitCatalogue.h"

#include <algorithm>

#include "core/ContentFile.h"

namespace game {
namespace {
struct StoreFile {
    std::vector<Outfit> outfits;

    template <class V>
    void Fields(V& v) {
        v("outfits", outfits);
    }
};

bool Wearable(const std::string& item, const std::vector<std::string>& wardrobe) {
    return std::find(wardrobe.begin(), wardrobe.end(), item) != wardrobe.end();
}

// What the record reader cannot check: ids, prices, the pieces and the first outfit.
std::string Problem(const std::vector<Outfit>& outfits, size_t i, const std::vector<std::string>& wardrobe) {
    const Outfit& o = outfits[i];
    if (o.id.empty()) return ".id: missing";
    // Looks only at earlier entries, so the later of two equal ids is reported: with ids a, b, a
    // the error names outfits[2].
    for (size_t j = 0; j < i; ++j)
        if (outfits[j].id == o.id) return ".id: " + o.id + " is listed twice";
    if (o.price < 0 || o.price > 1000000) return ".price: must be 0 to 1000000";
    if (i == 0 && o.price != 0) return ".price: the first outfit is every player's own, so it is free";
    const bool mixed = o.helmet.empty() && o.shield.empty() && o.sword.empty();
    // One filled piece is enough to have all three looked up in the wardrobe, the empty ones
    // included.
    if (!mixed) {
        const std::pair<const char*, const std::string*> pieces[] = {
            {"helmet", &o.helmet}, {"shield", &o.shield}, {"sword", &o.sword}};
        for (const auto& [field, item] : pieces)
            if (!Wearable(*item, wardrobe))
                return std::string(".") + field + ": \"" + *item + "\" is no wardrobe item";
    }
    if (o.hat != "cap" && o.hat != "brim" && o.hat != "plume") return ".hat: must be cap, brim or plume";
    return {};
}
}  // namespace

// The result points into the outfits vector, so a later successful load or a change to the list
// leaves it dangling.
const Outfit* OutfitCatalogue::Get(std::string_view id) const {
    for (const Outfit& o : outfits)
        if (o.id == id) return &o;
    return nullptr;
}

bool OutfitCatalogue::LoadFromFile(const std::filesystem::path& path,
                                   const std::vector<std::string>& wardrobe, std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    return LoadFromJson(content.json, path.string(), wardrobe, error);
}

bool OutfitCatalogue::LoadFromJson(const engine::ordered_json& json, std::string_view name,
                                   const std::vector<std::string>& wardrobe, std::string& error) {
    StoreFile file;
    if (!ContentFile::LoadRecord(json, name, "the store", file, error)) return false;
    if (file.outfits.empty()) {
        error = std::string(name) + ": outfits: the store needs at least the outfit every player starts in";
        return false;
    }
    for (size_t i = 0; i < file.outfits.size(); ++i) {
        // The problem text starts with a dot and the field, so the message reads like "<name>:
        // outfits[2].price: must be 0 to 1000000".
        if (std::string problem = Problem(file.outfits, i, wardrobe); !problem.empty()) {
            error = std::string(name) + ": outfits[" + std::to_string(i) + "]" + problem;
            return false;
        }
    }
    outfits = std::move(file.outfits);
    return true;
}

}  // namespace game
