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

// Draws the 2D layer over the 3D scene: first the icons standing in the world, then every
// canvas of the world, lowest sorting order first. All of it comes from one atlas through one
// shader, so a full HUD is a single draw call. It reads the UI, never changes it.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs the GL context current; finds the fonts and bakes the atlas.
    bool Init(std::string& error);
    // Sets up and afterwards restores the GL state it touches.
    void Draw(engine::World& world, int drawableWidth, int drawableHeight);
    // Releases the GL objects; the context must still be current. The destructor calls it.
    void Shutdown();

    int drawCalls() const { return drawCalls_; }
    // CPU time of the last frame's batch build (layout, sprites, labels), before any GL call.
    double buildSeconds() const { return buildSeconds_; }
    size_t quadCount() const { return batch_.quadCount(); }

private:
    void BuildFrame(engine::World& world, int width, int height);
    void AddWorldSprites(engine::World& world, float sx, float sy);
    void AddWorldLabels(const engine::Camera& camera, const std::vector<const engine::WorldLabel*>& labels,
                        float sx, float sy);
    void AddCanvas(engine::Canvas& canvas, float sx, float sy);
    void Walk(const engine::GameObject& object, const engine::Canvas& canvas);
    void AddImage(const engine::Image& image, const engine::RectTransform& rect);
    void AddText(const engine::Text& text, const engine::RectTransform& rect);
    void Upload();
    void Submit(int width, int height);

    std::unique_ptr<Atlas> atlas_;
    std::unique_ptr<FontSet> fonts_;
    SpriteShapes shapes_;
    UiBatch batch_;
    // Per canvas: canvas units to pixels, and the graphics its controls grey out or hide.
    engine::Vector2 pixelsPerUnit_{1, 1};
    // Of the canvas being drawn, sorted; kept between frames with their capacity.
    std::vector<const engine::Graphic*> greyed_, hidden_;
    std::vector<engine::Selectable*> selectables_;
    static bool Holds(const std::vector<const engine::Graphic*>& sorted, const engine::Graphic* g);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, texture_ = 0;
    int screenUniform_ = -1;
    size_t indexQuads_ = 0, vertexBytes_ = 0;
    int drawCalls_ = 0;
    double buildSeconds_ = 0;
    // The last layout of each label with what it was made from; an entry is used only when
    // all of that is unchanged.
    struct LaidOutText {
        std::vector<engine::TextRun> runs;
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
    std::vector<const engine::SpriteRenderer*> spriteScratch_;
    std::vector<const engine::WorldLabel*> labelScratch_;
    bool ready_ = false;
};

}  // namespace render
