#include "render/ui/UiBuilder.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/WorldLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "render/ui/FontFinder.h"

namespace render {

namespace {
using engine::Color;
using engine::Vector2;

// Room for every glyph the game shows and then some for text seen only later.
constexpr int kAtlasSize = 2048;
// The halo behind icons standing in the scene: this much larger than the icon, this dark.
constexpr float kIconHalo = 1.14f;
constexpr Color kIconHaloColor{0.05f, 0.06f, 0.1f, 0.7f};

// Controls that cannot be pressed look it; a slider is a display and keeps its colours.
Color Greyed(Color c) {
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float g = 0.35f + luma * 0.4f;
    return {g, g, g, c.a * 0.85f};
}

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The registries hold what a walk of the scene would find, in the same order.
bool Drawn(const engine::Component& c) {
    return c.isActiveAndEnabled() && !c.gameObject().destroyed();
}
}  // namespace

UiBuilder::UiBuilder() = default;
UiBuilder::~UiBuilder() = default;

bool UiBuilder::Init(std::string& error) {
    FontFiles files;
    if (!FontFinder::Find(files, error)) return false;
    auto atlas = std::make_unique<Atlas>(kAtlasSize, kAtlasSize);
    auto fonts = std::make_unique<FontSet>(*atlas);
    if (!fonts->Load(files, error) || !shapes_.Build(*atlas, error)) return false;
    atlas_ = std::move(atlas);
    fonts_ = std::move(fonts);
    layouts_.clear();
    labelLayouts_.clear();
    return true;
}

void UiBuilder::Build(engine::World& world, int width, int height) {
    batch_.Clear();
    if (!ready()) return;
    const engine::Screen& screen = world.screen();
    // The screen and the drawable agree on a plain window; on a high-density one they differ.
    const float sx = screen.width > 0 ? static_cast<float>(width) / static_cast<float>(screen.width) : 1.0f;
    const float sy =
        screen.height > 0 ? static_cast<float>(height) / static_cast<float>(screen.height) : 1.0f;
    AddWorldSprites(world, sx, sy);

    canvases_.clear();
    for (engine::Canvas* c : world.drawables().canvases.InCreationOrder())
        if (c->isActiveAndEnabled()) canvases_.push_back(c);
    // Equal orders keep their creation order. Not a stable sort: that one takes a buffer
    // from the heap on every call.
    std::sort(canvases_.begin(), canvases_.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject().creationIndex() < b->gameObject().creationIndex();
    });
    for (engine::Canvas* c : canvases_) AddCanvas(*c, sx, sy);
}

void UiBuilder::AddWorldSprites(const engine::World& world, float sx, float sy) {
    const engine::Drawables& drawables = world.drawables();
    const engine::Camera* camera = nullptr;
    for (const engine::Camera* c : drawables.cameras.InCreationOrder())
        if (Drawn(*c)) {
            camera = c;
            break;
        }
    if (!camera) return;
    AddWorldLabels(*camera, sx, sy);
    placed_.clear();
    const engine::Vector3 up = camera->transform().up();
    for (const engine::SpriteRenderer* s : drawables.sprites.InCreationOrder()) {
        if (!Drawn(*s)) continue;
        const engine::Vector3 at = s->transform().position();
        const engine::Vector3 p = camera->WorldToScreenPoint(at);
        if (p.z <= camera->nearClipPlane()) continue;
        // The icon's own scale counts: the state to play next beats by scaling its icon.
        const engine::Vector3 q =
            camera->WorldToScreenPoint(at + up * (s->size * s->transform().localScale().y));
        const float h = Vector2{(q.x - p.x) * sx, (q.y - p.y) * sy}.magnitude();
        placed_.push_back({s, {p.x * sx, p.y * sy}, h, p.z, placed_.size()});
    }
    // Far icons first, so near ones cover them as the 3D scene would; at equal depth, in
    // creation order.
    std::sort(placed_.begin(), placed_.end(), [](const PlacedSprite& a, const PlacedSprite& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const PlacedSprite& p : placed_) {
        const Vector2 half{p.height * 0.5f, p.height * 0.5f};
        // A dark halo first: an icon in its owner's colour still stands out on ground of
        // the same colour (a red skull on a red state).
        const Vector2 halo = half * kIconHalo;
        batch_.Sprite(
            shapes_.Find(p.sprite->sprite), p.center - halo, p.center + halo, 1.0f,
            {kIconHaloColor.r, kIconHaloColor.g, kIconHaloColor.b, kIconHaloColor.a * p.sprite->color.a});
        batch_.Sprite(shapes_.Find(p.sprite->sprite), p.center - half, p.center + half, 1.0f,
                      p.sprite->color);
    }
}

void UiBuilder::AddWorldLabels(const engine::Camera& camera, float sx, float sy) {
    const engine::Vector3 up = camera.transform().up();
    for (const engine::WorldLabel* l : camera.world().drawables().labels.InCreationOrder()) {
        if (!Drawn(*l) || l->text.empty()) continue;
        const engine::Vector3 at = l->transform().position();
        const engine::Vector3 p = camera.WorldToScreenPoint(at);
        if (p.z <= camera.nearClipPlane()) continue;
        const engine::Vector3 q = camera.WorldToScreenPoint(at + up * l->size);
        const float height = Vector2{(q.x - p.x) * sx, (q.y - p.y) * sy}.magnitude();
        if (height < 4) continue;  // too small to read
        // A box wide enough for a short label, centred on the point; the layout centres the
        // text in it, so the label stands over its object whatever its length.
        const Vector2 box{height * 12, height * 2};
        const Vector2 origin{p.x * sx - box.x * 0.5f, p.y * sy - box.y * 0.5f};
        LaidOutLabel& cached = labelLayouts_[l];
        if (!(cached.text == l->text && cached.color == l->color && cached.bold == l->bold &&
              cached.height == height)) {
            cached.text = l->text;
            cached.color = l->color;
            cached.bold = l->bold;
            cached.height = height;
            engine::Text::ParseInto(labelRuns_, l->text, l->color, l->bold);
            layout_.LayoutInto(cached.block, labelRuns_, height, box, engine::TextAnchor::MiddleCenter,
                               *fonts_);
        }
        for (const PlacedGlyph& g : cached.block.glyphs)
            batch_.Quad(origin + g.min, origin + g.max, g.u0, g.v0, g.u1, g.v1, g.color);
    }
}

bool UiBuilder::Holds(const std::vector<const engine::Graphic*>& sorted, const engine::Graphic* g) {
    return std::binary_search(sorted.begin(), sorted.end(), g);
}

void UiBuilder::AddCanvas(engine::Canvas& canvas, float sx, float sy) {
    canvas.Refresh();
    const float scale = canvas.scaleFactor();
    pixelsPerUnit_ = {scale * sx, scale * sy};
    greyed_.clear();
    hidden_.clear();
    canvas.gameObject().GetComponentsInChildren(selectables_);
    for (const engine::Selectable* s : selectables_) {
        if (auto* toggle = dynamic_cast<const engine::Toggle*>(s)) {
            const engine::Graphic* notShown = toggle->isOn() ? toggle->offGraphic : toggle->graphic;
            if (notShown) hidden_.push_back(notShown);
        }
        if (!s->interactable && s->targetGraphic && !dynamic_cast<const engine::Slider*>(s))
            greyed_.push_back(s->targetGraphic);
    }
    std::sort(hidden_.begin(), hidden_.end());
    std::sort(greyed_.begin(), greyed_.end());
    Walk(canvas.gameObject(), canvas);
}

void UiBuilder::Walk(const engine::GameObject& object, const engine::Canvas& canvas) {
    if (!object.activeInHierarchy()) return;
    // A canvas inside another draws in its own turn.
    if (auto* nested = object.GetComponent<engine::Canvas>(); nested && nested != &canvas) return;
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        for (const auto& c : object.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<const engine::Image*>(c.get())) AddImage(*image, *rect);
            if (auto* text = dynamic_cast<const engine::Text*>(c.get())) AddText(*text, *rect);
        }
    }
    for (const engine::Transform* child : object.transform().children()) Walk(child->gameObject(), canvas);
}

void UiBuilder::AddImage(const engine::Image& image, const engine::RectTransform& rect) {
    if (Holds(hidden_, &image)) return;
    const engine::UIRect r = rect.CanvasRect();
    const Color color = Holds(greyed_, &image) ? Greyed(image.color) : image.color;
    const float ppu = std::min(pixelsPerUnit_.x, pixelsPerUnit_.y);
    batch_.Sprite(shapes_.Find(image.sprite), Mul(r.min, pixelsPerUnit_), Mul(r.max(), pixelsPerUnit_), ppu,
                  color);
}

void UiBuilder::AddText(const engine::Text& text, const engine::RectTransform& rect) {
    if (Holds(hidden_, &text) || text.text().empty()) return;
    const engine::UIRect r = rect.CanvasRect();
    const Vector2 scale = rect.CanvasScale();
    if (scale.x <= 0 || scale.y <= 0) return;
    const Vector2 box{r.size.x / scale.x, r.size.y / scale.y};
    const bool greyed = Holds(greyed_, &text);
    // A label is laid out again only when what it shows, or how, changed: most of the
    // canvas is the same from one frame to the next.
    LaidOutText& cached = layouts_[&text];
    if (!(cached.runs == text.runs() && cached.color == text.color && cached.bold == text.bold &&
          cached.greyed == greyed && cached.fontSize == text.fontSize && cached.box == box &&
          cached.alignment == text.alignment)) {
        cached.runs = text.runs();
        cached.color = text.color;
        cached.bold = text.bold;
        cached.greyed = greyed;
        cached.fontSize = text.fontSize;
        cached.box = box;
        cached.alignment = text.alignment;
        cached.styled = cached.runs;
        for (engine::TextRun& run : cached.styled) {
            // Marked-up colours still fade with the label.
            if (!(run.color == text.color)) run.color.a *= text.color.a;
            if (greyed) run.color = Greyed(run.color);
            run.bold = run.bold || text.bold;
        }
        layout_.LayoutInto(cached.block, cached.styled, text.fontSize, box, text.alignment, *fonts_);
    }
    for (const PlacedGlyph& g : cached.block.glyphs) {
        const Vector2 min = Mul(r.min + Mul(g.min, scale), pixelsPerUnit_);
        const Vector2 max = Mul(r.min + Mul(g.max, scale), pixelsPerUnit_);
        batch_.Quad(min, max, g.u0, g.v0, g.u1, g.v1, g.color);
    }
}

}  // namespace render
