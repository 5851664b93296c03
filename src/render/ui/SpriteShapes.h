#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "render/ui/Atlas.h"

namespace render {

// Where a named sprite lies in the atlas and how it stretches. Cells hold the shape with
// `padding` texels of field around it; a sliced sprite keeps its corners (`radius` texels of
// the cell) at `cornerUnits` on the canvas and stretches only the middle, so one small
// rounded rectangle serves panels of every size.
struct SpriteFrame {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int cell = 1;
    int padding = 0;
    float radius = 0;
    // Zero: as round as the box allows (a pill).
    float cornerUnits = 0;
    bool sliced() const { return radius > 0; }
};

// The UI's sprites, drawn as vector shapes in code: each name is a signed distance function
// over the square [-1, 1]^2 (y up), with a brightness that gives an icon a second tone.
class SpriteShapes {
public:
    static const std::vector<std::string>& Names();
    // Distance to the shape's edge at `p` (negative inside, in the square's units) and the
    // brightness there; false for a name no shape has.
    static bool Evaluate(std::string_view name, engine::Vector2 p, float& distance, float& shade);
    // The cell of a named shape as field values, bottom row first, two bytes a texel.
    static std::vector<uint8_t> Rasterize(std::string_view name, int cell, int padding);

    // Draws every shape into the atlas; false when it does not fit.
    bool Build(Atlas& atlas, std::string& error);
    // An unknown name draws as the plain rectangle, like the empty one.
    const SpriteFrame& Find(std::string_view name) const;
    const SpriteFrame& plain() const { return plain_; }

private:
    std::unordered_map<std::string, SpriteFrame> frames_;
    SpriteFrame plain_;
};

}  // namespace render
