#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct Outfit;
class UIBuilder;

// One outfit on the store's board: the player's figure wearing it, its name, and what a
// press does now: buy it (its price), wear it ("WEAR"), or nothing ("WEARING").
class StoreTile : public engine::Component {
public:
    enum class State { ForSale, TooDear, Owned, Wearing };

    std::string outfitId;
    int price = 0;
    engine::Button* button = nullptr;
    engine::Image* background = nullptr;
    engine::Text* priceText = nullptr;
    engine::GameObject* priceCoin = nullptr;
    engine::Text* stateText = nullptr;

    void Show(State state);
    State Shown() const { return state_; }

    // A tile at `position` on the board; `figure` is the colour of the player's figures.
    static StoreTile* Build(UIBuilder& ui, engine::Transform* board, engine::Vector2 position,
                            const Outfit& outfit, engine::Color figure);

private:
    State state_ = State::ForSale;
};

}  // namespace game
