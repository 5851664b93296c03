#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Text.h"
#include "render/ui/Atlas.h"
#include "render/ui/FontSet.h"
#include "render/ui/SpriteShapes.h"
#include "render/ui/TextLayout.h"
#include "render/ui/UiBatch.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Selectable;
class SpriteRenderer;
class World;
class WorldLabel;
}  // namespace engine

namespace render {

// The CPU half of the 2D layer: turns the icons and labels standing in the world, then every
// canvas of the world (lowest sorting order first), into one batch of quads over one atlas.
// It needs no GL, so tests and benchmarks build a real frame's batch headless. A steady
// frame allocates nothing: text is laid out again only when it changes, into storage kept
// from the last time, and every list it gathers is kept with its capacity.
class UiBuilder {
public:
    UiBuilder();
    ~UiBuilder();
    UiBuilder(const UiBuilder&) = delete;
    UiBuilder& operator=(const UiBuilder&) = delete;

    // Finds the fonts and makes the atlas with the sprites; glyphs bake when first drawn.
    bool Init(std::string& error);
    bool ready() const { return atlas_ != nullptr; }

    // The batch of a frame drawn at `width` x `height` pixels. Reads the UI, never changes
    // it, but for each canvas's root size following the screen.
    void Build(engine::World& world, int width, int height);

    const UiBatch& batch() const { return batch_; }
    Atlas& atlas() { return *atlas_; }

private:
    void AddWorldSprites(const engine::World& world, float sx, float sy);
    void AddWorldLabels(const engine::Camera& camera, float sx, float sy);
    void AddCanvas(engine::Canvas& canvas, float sx, float sy);
    void Walk(const engine::GameObject& object, const engine::Canvas& canvas);
    void AddImage(const engine::Image& image, const engine::RectTransform& rect);
    void AddText(const engine::Text& text, const engine::RectTransform& rect);
    static bool Holds(const std::vector<const engine::Graphic*>& sorted, const engine::Graphic* g);

    std::unique_ptr<Atlas> atlas_;
    std::unique_ptr<FontSet> fonts_;
    SpriteShapes shapes_;
    UiBatch batch_;
    TextLayout layout_;
    // Per canvas: canvas units to pixels, and the graphics its controls grey out or hide.
    engine::Vector2 pixelsPerUnit_{1, 1};
    // Of the canvas being drawn, sorted; kept between frames with their capacity.
    std::vector<const engine::Graphic*> greyed_, hidden_;
    std::vector<engine::Selectable*> selectables_;

    // The last layout of each label with what it was made from; an entry is used only when
    // all of that is unchanged.
    struct LaidOutText {
        std::vector<engine::TextRun> runs;
        // The runs as drawn (faded, greyed, bold); each label keeps its own, so laying one
        // out again copies into strings of its own shape and size.
        std::vector<engine::TextRun> styled;
        engine::Color color;
        bool bold = false, greyed = false;
        float fontSize = -1;
        engine::Vector2 box;
        engine::TextAnchor alignment{};
        TextBlock block;
    };
    std::unordered_map<const engine::Text*, LaidOutText> layouts_;
    // The same for the labels standing in the world; their box follows from the height.
    struct LaidOutLabel {
        std::string text;
        engine::Color color;
        bool bold = false;
        float height = -1;
        TextBlock block;
    };
    std::unordered_map<const engine::WorldLabel*, LaidOutLabel> labelLayouts_;

    // Reused each frame.
    struct PlacedSprite {
        const engine::SpriteRenderer* sprite;
        engine::Vector2 center;
        float height, depth;
        size_t order;
    };
    std::vector<engine::Canvas*> canvases_;
    std::vector<PlacedSprite> placed_;
    std::vector<engine::TextRun> labelRuns_;
};

}  // namespace render
