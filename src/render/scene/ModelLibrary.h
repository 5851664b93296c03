#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/scene/MeshData.h"

namespace render {

// How the draw list and the shader treat a model.
enum class ModelRole {
    Plain,      // drawn at its object's transform
    Stickman,   // posed by its animator; carries the wardrobe
    Wardrobe,   // folded into the stickman it hangs on
    Particles,  // one copy per particle of its object's particle system
    Border,     // dotted, scrolling with its texture offset
    Sight,      // the state's outline, made from the map's shape
    HealthBar,  // a bar facing the camera
};

struct ModelStyle {
    ModelRole role = ModelRole::Plain;
    bool unlit = false;
    bool cull = true;
};

struct Model {
    std::string kind;
    MeshData mesh;
    ModelStyle style;
};

// The game's procedural models, made in code on first use and kept by kind. A kind the
// library does not know still gets a small marker box, so a missing model shows up on
// screen instead of vanishing.
class ModelLibrary {
public:
    ModelLibrary();
    // Stable id of the kind's model for the life of the library.
    int Resolve(std::string_view kind);
    const Model& model(int id) const { return *models_[static_cast<size_t>(id)]; }
    int size() const { return static_cast<int>(models_.size()); }
    int healthBarId() const { return healthBar_; }
    bool Known(std::string_view kind) const;

    // The state's outline as a ribbon just above the map, in the sight object's space.
    static MeshData OutlineRibbon(const std::vector<float>& xz, float width);

private:
    std::vector<std::unique_ptr<Model>> models_;
    std::unordered_map<std::string, int> ids_;
    int healthBar_ = -1;
};

}  // namespace render
