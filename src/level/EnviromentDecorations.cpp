/*
 * Holds the fixed table of scenery props and turns an id into a template that builds one. Make
 * looks the id up through Find, and the returned template keeps a pointer to the table entry.
 * Nothing is created in a world until that template is called with a world and a parent.
 */
#include "level/EnviromentDecorations.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"

namespace game {

const std::vector<EnviromentDecorations::Prop>& EnviromentDecorations::Props() {
    // Sizes keep every prop inside its hexagon (inner radius about 1.5) so that props of
    // neighbouring cells never overlap, whatever way they are turned.
    static const std::vector<Prop> props = {
        {"tree_pine", {0.13f, 0.42f, 0.22f, 1}, {1.0f, 1.4f, 1.0f}},
        {"tree_oak", {0.25f, 0.55f, 0.2f, 1}, {1.2f, 1.2f, 1.2f}},
        {"bush", {0.35f, 0.6f, 0.25f, 1}, {0.8f, 0.6f, 0.8f}},
        {"rock_small", {0.55f, 0.53f, 0.5f, 1}, {0.7f, 0.5f, 0.7f}},
        {"rock_large", {0.47f, 0.45f, 0.43f, 1}, {1.2f, 0.9f, 1.1f}},
        {"cactus_tall", {0.33f, 0.56f, 0.3f, 1}, {0.6f, 1.5f, 0.6f}},
        {"cactus_round", {0.4f, 0.62f, 0.33f, 1}, {0.8f, 0.7f, 0.8f}},
        {"house_small", {0.78f, 0.62f, 0.45f, 1}, {1.1f, 1.0f, 1.1f}},
        {"house_tall", {0.7f, 0.7f, 0.74f, 1}, {1.0f, 2.2f, 1.0f}},
    };
    return props;
}

const EnviromentDecorations::Prop* EnviromentDecorations::Find(std::string_view id) {
    for (const Prop& prop : Props())
        if (prop.id == id) return &prop;
    // Ids must match exactly, letter case included; anything else ends here.
    return nullptr;
}

engine::Template EnviromentDecorations::Make(std::string_view id) {
    const Prop* prop = Find(id);
    if (!prop) return {};
    // Capturing the pointer is sound because the table is a constant static that is not resized,
    // so its entries stay put until the program ends.
    return [prop](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("Decoration " + std::string(prop->id), parent);
        engine::GameObject* model = world.CreateObject("Model", &root->transform());
        // The scale goes on the child, leaving the root's own scale untouched by the prop's size.
        model->transform().SetLocalScale(prop->scale);
        auto* renderer = model->AddComponent<engine::MeshRenderer>(std::string(prop->id));
        renderer->material().SetColor(prop->color);
        return root;
    };
}

}  // namespace game
