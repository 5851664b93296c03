/*
 * Makes a factory for one row of a layered bar: a slider stretched over the row, its fill carrying
 * an icon and the icon carrying a text. Through that nesting, a change of the slider's value moves
 * all three together. Fill and icon start clear and the text empty, so a fresh row shows nothing
 * until it is given colours and a share.
 */
#include "ui/GroupingSliderObject.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UIBuilder.h"

namespace game {
using engine::Color;
using engine::Vector2;

namespace {
constexpr float kIconSize = 84;
constexpr float kShareFont = 40;
}  // namespace

engine::Template GroupingSliderObject::MakeTemplate() {
    return [](engine::World& world, engine::Transform* parent) {
        UIBuilder ui(world);
        engine::GameObject* row = ui.Stretched("GroupingSlider", parent);
        auto* object = row->AddComponent<GroupingSliderObject>();
        // The bar's own backing lies behind all rows, so a row's background stays clear.
        object->slider = ui.Slider("Slider", &row->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, Color::clear(),
                                   Color::clear(), &object->fillImage);
        object->slider->gameObject().GetComponent<engine::RectTransform>()->Stretch();
        object->slider->SetMinValue(0);
        object->slider->SetMaxValue(100);

        // Anchored to the fill's right edge, so at value 25 the icon sits a quarter of the way
        // along the bar.
        engine::GameObject* icon = ui.Element("Icon", &object->slider->fillRect->transform(), {1, 0.5f},
                                              {0, 0}, {kIconSize, kIconSize});
        object->groupIcon = ui.Image(icon, Color::clear(), {}, false);
        // Offset and height follow the font: at 40 the box is 56 high and its pivot lies 32 below
        // the icon's bottom edge.
        engine::GameObject* share = ui.Element("Share", &icon->transform(), {0.5f, 0},
                                               {0, -kShareFont * 0.8f}, {180, kShareFont * 1.4f});
        object->textProgress = ui.Text(share, "", kShareFont);
        return row;
    };
}

}  // namespace game
