#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class PointerEventArea;
class Slider;
class Toggle;
class Transform;
class World;
}  // namespace engine

namespace game {

class StringTable;

// Lays out the panels' widgets in code: what a designer would place on the canvas. Every
// function creates a child of `parent` with a RectTransform; positions and sizes are in
// canvas units of the 1080 x 1920 reference layout.
//
// Player texts are given by their key in the string table (Caption, and the labels of
// buttons and toggles) and follow the player's language; Text takes what it is given as it
// stands, for numbers and texts a controller composes.
class UIBuilder {
public:
    explicit UIBuilder(engine::World& world, StringTable* strings = nullptr)
        : world_(world), strings_(strings) {}

    // An empty element anchored at one point.
    engine::GameObject* Element(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size);
    // An element filling its parent.
    engine::GameObject* Stretched(const std::string& name, engine::Transform* parent);
    engine::Image* Image(engine::GameObject* on, engine::Color color, const std::string& sprite = {},
                         bool raycastTarget = true);
    engine::Text* Text(engine::GameObject* on, const std::string& text, float fontSize,
                       engine::Color color = engine::Color::white(),
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // The table's text for `key` on `on`, kept in the player's language.
    engine::Text* Caption(engine::GameObject* on, const std::string& key, float fontSize,
                          engine::Color color = engine::Color::white(),
                          engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // Makes `text` show the table's entry for `key` from now on.
    engine::Text* Localize(engine::Text* text, const std::string& key);
    // A child text stretched over `on`, e.g. a button's label.
    engine::Text* Label(engine::GameObject* on, const std::string& text, float fontSize,
                        engine::Color color = engine::Color::white());
    // A coloured button with a centred label, the table's text for the key `label` (none
    // when `label` is empty).
    engine::Button* Button(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, engine::Color color,
                           const std::string& label = {}, const std::string& sprite = {});
    // A switch drawn as a track with a knob that shows while on; `label` is a key.
    engine::Toggle* Toggle(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, const std::string& label);
    // A bar: background image, fill area and fill image; not interactable (a display).
    engine::Slider* Slider(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, engine::Color background,
                           engine::Color fill, engine::Image** fillImage = nullptr,
                           engine::Image** backgroundImage = nullptr);
    // An invisible area that catches the pointer.
    engine::PointerEventArea* PointerArea(const std::string& name, engine::Transform* parent);

    engine::World& world() { return world_; }
    StringTable* strings() const { return strings_; }

private:
    engine::World& world_;
    StringTable* strings_;
};

}  // namespace game
