/*
 * Builds one store tile and switches its look between the four states. Build lays out the button,
 * the dressed figure and both the price and the wear label, then Show picks which of them is
 * visible. The tile decides nothing about ownership or coins: its panel works out the state and
 * passes it to Show, and reads it back through Shown when the tile is pressed.
 */
#include "ui/StoreTile.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/OutfitCatalogue.h"
#include "ui/LocalizedText.h"
#include "ui/UIBuilder.h"

namespace game {
using engine::Color;

namespace {
constexpr Color kTile{0.24f, 0.3f, 0.42f, 1};
constexpr Color kWornTile{0.2f, 0.42f, 0.3f, 1};
constexpr Color kPrice{1.0f, 0.85f, 0.3f, 1};
constexpr Color kDear{0.8f, 0.8f, 0.84f, 1};
constexpr Color kCoin{1, 0.82f, 0.2f, 1};
constexpr engine::Vector2 kTileSize{400, 290};
}  // namespace

void StoreTile::Show(State state) {
    state_ = state;
    const bool forSale = state == State::ForSale || state == State::TooDear;
    // The price with its coin and the state label occupy the same strip of the tile, so one is
    // hidden whenever the other shows.
    if (priceCoin) priceCoin->SetActive(forSale);
    if (priceText) {
        priceText->gameObject().SetActive(forSale);
        priceText->color = state == State::TooDear ? kDear : kPrice;
    }
    if (stateText) {
        stateText->gameObject().SetActive(!forSale);
        // Binds the existing component to a new key, passing back its own table, so the label
        // stays localized. Owned reads "store.wear".
        if (auto* label = stateText->gameObject().GetComponent<LocalizedText>())
            label->Bind(label->stringTableSO, state == State::Wearing ? "store.wearing" : "store.wear");
    }
    if (background) background->color = state == State::Wearing ? kWornTile : kTile;
}

StoreTile* StoreTile::Build(UIBuilder& ui, engine::Transform* board, engine::Vector2 position,
                            const Outfit& outfit, Color figure) {
    // The empty label keeps the builder from adding a centred caption; the tile places its own
    // texts below.
    engine::Button* button =
        ui.Button("Item " + outfit.caption, board, {0.5f, 1}, position, kTileSize, kTile, {}, "panel");
    engine::GameObject* object = &button->gameObject();
    auto* tile = object->AddComponent<StoreTile>();
    tile->outfitId = outfit.id;
    tile->price = outfit.price;
    tile->button = button;
    // This is the image the builder put on the button itself; Show recolours it to mark the worn
    // outfit.
    tile->background = object->GetComponent<engine::Image>();
    engine::Transform* onTile = &object->transform();

    // The figure in the outfit, its pieces laid over it; none of it catches the finger.
    engine::GameObject* picture = ui.Element("Picture", onTile, {0.5f, 0.67f}, {0, 0}, {150, 150});
    ui.Image(picture, figure, "figure", false);
    // Any hat other than "brim" or "plume" is drawn as the cap.
    const char* hat = outfit.hat == "brim" ? "hat_brim" : outfit.hat == "plume" ? "hat_plume" : "hat_cap";
    struct Piece {
        const char* sprite;
        engine::Vector2 at, size;
        Color colour;
    };
    // Offsets are from the picture's centre, in canvas units; each sprite id also names its
    // element.
    const Piece pieces[] = {{"sword_blade", {42, -2}, {38, 58}, outfit.swordColor},
                            {hat, {2, 49}, {56, 39}, outfit.hatColor},
                            {"shield_crest", {-26, -4}, {38, 42}, outfit.shieldColor}};
    for (const Piece& p : pieces)
        ui.Image(ui.Element(p.sprite, &picture->transform(), {0.5f, 0.5f}, p.at, p.size), p.colour, p.sprite,
                 false);

    ui.Caption(ui.Element("Caption", onTile, {0.5f, 0}, {0, 88}, {380, 56}), "outfit." + outfit.id, 42);
    engine::GameObject* coin = ui.Element("PriceCoin", onTile, {0.5f, 0}, {-60, 36}, {46, 46});
    ui.Image(coin, kCoin, "coin", false);
    tile->priceCoin = coin;
    tile->priceText = ui.Text(ui.Element("Price", onTile, {0.5f, 0}, {62, 36}, {160, 50}),
                              std::to_string(outfit.price), 40, kPrice, engine::TextAnchor::MiddleLeft);
    tile->stateText = ui.Caption(ui.Element("State", onTile, {0.5f, 0}, {0, 36}, {380, 50}), "store.wear", 38, kPrice);
    // A first guess without wardrobe or coins: price 0 shows as Owned, any other as ForSale. The
    // panel's Refresh replaces it.
    tile->Show(outfit.price == 0 ? State::Owned : State::ForSale);
    return tile;
}

}  // namespace game
