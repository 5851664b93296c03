/*
 * Assembles widgets from a few small steps: Element or Stretched makes the object and its rect,
 * Image and Text add the graphics, and the larger builders combine these and wire the parts into
 * the engine's component. Texts given by key pass through Localize, which attaches a LocalizedText
 * bound to the builder's string table. The builder keeps no list of what it makes; callers hold on
 * to the returned pointers.
 */
#include "ui/UIBuilder.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui/Contrast.h"
#include "ui/LocalizedText.h"

namespace game {
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

GameObject* UIBuilder::Element(const std::string& name, engine::Transform* parent, Vector2 anchor,
                               Vector2 position, Vector2 size) {
    GameObject* o = world_.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Set(anchor, position, size);
    return o;
}

GameObject* UIBuilder::Stretched(const std::string& name, engine::Transform* parent) {
    GameObject* o = world_.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

engine::Image* UIBuilder::Image(GameObject* on, engine::Color color, const std::string& sprite,
                                bool raycastTarget) {
    auto* image = on->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = sprite;
    image->raycastTarget = raycastTarget;
    return image;
}

engine::Text* UIBuilder::Text(GameObject* on, const std::string& text, float fontSize, engine::Color color,
                              engine::TextAnchor alignment) {
    auto* t = on->AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

// The text starts empty, and its content comes from the binding made in Localize.
engine::Text* UIBuilder::Caption(GameObject* on, const std::string& key, float fontSize, engine::Color color,
                                 engine::TextAnchor alignment) {
    return Localize(Text(on, {}, fontSize, color, alignment), key);
}

// Each call adds a LocalizedText, so use it once per text. To change the key later, bind the
// existing component again, as StoreTile::Show does.
engine::Text* UIBuilder::Localize(engine::Text* text, const std::string& key) {
    text->gameObject().AddComponent<LocalizedText>()->Bind(strings_, key);
    return text;
}

engine::Text* UIBuilder::Label(GameObject* on, const std::string& text, float fontSize, engine::Color color) {
    return Text(Stretched(on->name() + " Label", &on->transform()), text, fontSize, color);
}

// The label's font is 45% of the height, so a button 150 high gets 67.5. Ink is matched to the
// colour only above 0.9 alpha; a more see-through button takes white, since what lies behind it
// affects the contrast.
engine::Button* UIBuilder::Button(const std::string& name, engine::Transform* parent, Vector2 anchor,
                                  Vector2 position, Vector2 size, engine::Color color,
                                  const std::string& label, const std::string& sprite) {
    GameObject* o = Element(name, parent, anchor, position, size);
    auto* button = o->AddComponent<engine::Button>();
    // This image keeps raycastTarget on, which lets the button's whole area take the press.
    button->targetGraphic = Image(o, color, sprite);
    // The caption takes whichever of white or dark ink reads on the button's own colour.
    if (!label.empty())
        Localize(
            Label(o, {}, size.y * 0.45f, color.a > 0.9f ? Contrast::InkFor(color) : engine::Color::white()),
            label);
    return button;
}

engine::Toggle* UIBuilder::Toggle(const std::string& name, engine::Transform* parent, Vector2 anchor,
                                  Vector2 position, Vector2 size, const std::string& label) {
    GameObject* o = Element(name, parent, anchor, position, size);
    auto* toggle = o->AddComponent<engine::Toggle>();
    // A nearly invisible image over the whole row, so that a press on the caption or beside the
    // track also reaches the toggle.
    toggle->targetGraphic = Image(o, {1, 1, 1, 0.001f});
    if (!label.empty()) {
        GameObject* caption =
            Element(name + " Caption", &o->transform(), {0, 0.5f}, {0, 0}, {size.x * 0.6f, size.y});
        // With the pivot on its left edge, position {0, 0} sets the caption flush with the row's
        // left side.
        caption->GetComponent<RectTransform>()->pivot = {0, 0.5f};
        Caption(caption, label, size.y * 0.5f, engine::Color::white(), engine::TextAnchor::MiddleLeft);
    }
    // Sizes follow the row's height: a row 100 high gets a track of 180 by 80 and knobs 70 across,
    // centred 129.6 (on) and 50.4 (off) from the track's left end.
    GameObject* track =
        Element(name + " Track", &o->transform(), {1, 0.5f}, {0, 0}, {size.y * 1.8f, size.y * 0.8f});
    track->GetComponent<RectTransform>()->pivot = {1, 0.5f};
    Image(track, {0.25f, 0.27f, 0.32f, 1}, "pill", false);
    GameObject* knob =
        Element(name + " Knob", &track->transform(), {0.72f, 0.5f}, {0, 0}, {size.y * 0.7f, size.y * 0.7f});
    toggle->graphic = Image(knob, {0.36f, 0.85f, 0.42f, 1}, "circle", false);
    // Off has a knob of its own, grey and on the left; the toggle receives both graphics rather
    // than one knob to move.
    GameObject* offKnob = Element(name + " KnobOff", &track->transform(), {0.28f, 0.5f}, {0, 0},
                                  {size.y * 0.7f, size.y * 0.7f});
    toggle->offGraphic = Image(offKnob, {0.72f, 0.74f, 0.78f, 1}, "circle", false);
    return toggle;
}

engine::Slider* UIBuilder::Slider(const std::string& name, engine::Transform* parent, Vector2 anchor,
                                  Vector2 position, Vector2 size, engine::Color background,
                                  engine::Color fill, engine::Image** fillImage,
                                  engine::Image** backgroundImage) {
    GameObject* o = Element(name, parent, anchor, position, size);
    auto* slider = o->AddComponent<engine::Slider>();
    slider->interactable = false;
    engine::Image* back = Image(o, background, "bar", false);
    // The fill is nested in an area of its own, giving the slider a full-length rect to measure
    // the fill against.
    GameObject* area = Stretched(name + " Fill Area", &o->transform());
    GameObject* fillObject = Stretched(name + " Fill", &area->transform());
    engine::Image* fillGraphic = Image(fillObject, fill, "bar", false);
    slider->fillArea = area->GetComponent<RectTransform>();
    slider->fillRect = fillObject->GetComponent<RectTransform>();
    slider->targetGraphic = fillGraphic;
    // Comes after the rects are assigned, since the refresh has to work on this bar's own fill.
    slider->Refresh();
    // Both outputs are optional; a caller that wants to recolour the bar passes pointers to
    // receive its images.
    if (fillImage) *fillImage = fillGraphic;
    if (backgroundImage) *backgroundImage = back;
    return slider;
}

engine::PointerEventArea* UIBuilder::PointerArea(const std::string& name, engine::Transform* parent) {
    GameObject* o = Stretched(name, parent);
    // Fully transparent, yet raycastTarget is left at its default of true, so the image gives the
    // area something for the pointer to hit.
    Image(o, {0, 0, 0, 0});
    return o->AddComponent<engine::PointerEventArea>();
}

}  // namespace game
