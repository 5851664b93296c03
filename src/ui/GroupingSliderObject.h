#pragma once

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

// One faction's row of the main panel's territory bar: its slice (slider and fill), its
// icon and its share as text. The main panel drives it.
class GroupingSliderObject : public engine::Component {
public:
    // Editor data.
    engine::Image* fillImage = nullptr;
    engine::Image* groupIcon = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* textProgress = nullptr;

    engine::Image* FillImage() const { return fillImage; }
    engine::Image* GroupIcon() const { return groupIcon; }
    engine::Slider* Slider() const { return slider; }
    engine::Text* TextProgress() const { return textProgress; }

    // A row filling its parent: the rows lie on top of each other and together read as one
    // bar, each slice's icon and share riding on the end of its fill. Range 0 to 100.
    static engine::Template MakeTemplate();
};

}  // namespace game
