#include "render/ui/UiRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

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
#include "render/ui/TextLayout.h"

namespace render {

namespace {
using engine::Color;
using engine::Vector2;

// Room for every glyph the game shows and then some for text seen only later.
constexpr int kAtlasSize = 2048;
// The halo behind icons standing in the scene: this much larger than the icon, this dark.
constexpr float kIconHalo = 1.14f;
constexpr Color kIconHaloColor{0.05f, 0.06f, 0.1f, 0.7f};

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The red channel is a distance field: its screen-space rate of change sets a one-pixel
// soft edge at any scale. The green channel shades the tint.
const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    vec2 t = texture(uAtlas, vUv).rg;
    float w = max(fwidth(t.r), 1.0 / 1024.0);
    float coverage = clamp((t.r - 0.5) / w + 0.5, 0.0, 1.0);
    outColor = vec4(vColor.rgb * t.g, vColor.a * coverage);
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("UI shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// What the overlay changes, so the 3D pass finds the context as it left it.
struct SavedState {
    GLboolean blend, depth, cull, scissor, stencil;
    GLint srcRgb, dstRgb, srcAlpha, dstAlpha, eqRgb, eqAlpha;
    GLint viewport[4];
    GLint program, vao, arrayBuffer, activeTexture, texture, unpackAlignment;

    void Save() {
        blend = glIsEnabled(GL_BLEND);
        depth = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &eqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &eqAlpha);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    }
    static void Set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
    void Restore() const {
        Set(GL_BLEND, blend);
        Set(GL_DEPTH_TEST, depth);
        Set(GL_CULL_FACE, cull);
        Set(GL_SCISSOR_TEST, scissor);
        Set(GL_STENCIL_TEST, stencil);
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb),
                            static_cast<GLenum>(srcAlpha), static_cast<GLenum>(dstAlpha));
        glBlendEquationSeparate(static_cast<GLenum>(eqRgb), static_cast<GLenum>(eqAlpha));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    }
};

// Controls that cannot be pressed look it; a slider is a display and keeps its colours.
Color Greyed(Color c) {
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float g = 0.35f + luma * 0.4f;
    return {g, g, g, c.a * 0.85f};
}

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() {
    Shutdown();
}

bool UiRenderer::Init(std::string& error) {
    Shutdown();
    FontFiles files;
    if (!FontFinder::Find(files, error)) return false;
    atlas_ = std::make_unique<Atlas>(kAtlasSize, kAtlasSize);
    fonts_ = std::make_unique<FontSet>(*atlas_);
    // Glyphs bake when a text first needs them, so the first frame waits only for its own.
    if (!fonts_->Load(files, error) || !shapes_.Build(*atlas_, error)) return false;

    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        error = "UI shader does not link";
        Shutdown();
        return false;
    }
    screenUniform_ = glGetUniformLocation(program_, "uScreen");

    SavedState saved;
    saved.Save();
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, atlas_->width(), atlas_->height(), 0, GL_RG, GL_UNSIGNED_BYTE,
                 atlas_->row(0));
    atlas_->ClearDirty();

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    saved.Restore();
    ready_ = true;
    return true;
}

void UiRenderer::Shutdown() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (texture_) glDeleteTextures(1, &texture_);
    program_ = vao_ = vbo_ = ibo_ = texture_ = 0;
    indexQuads_ = vertexBytes_ = 0;
    ready_ = false;
}

void UiRenderer::Draw(engine::World& world, int width, int height) {
    drawCalls_ = 0;
    if (!ready_ || width <= 0 || height <= 0) return;
    const auto start = std::chrono::steady_clock::now();
    BuildFrame(world, width, height);
    buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (batch_.quadCount() == 0) return;
    SavedState saved;
    saved.Save();
    Upload();
    Submit(width, height);
    saved.Restore();
}

void UiRenderer::BuildFrame(engine::World& world, int width, int height) {
    batch_.Clear();
    const engine::Screen& screen = world.screen();
    // The screen and the drawable agree on a plain window; on a high-density one they differ.
    const float sx = screen.width > 0 ? static_cast<float>(width) / static_cast<float>(screen.width) : 1.0f;
    const float sy =
        screen.height > 0 ? static_cast<float>(height) / static_cast<float>(screen.height) : 1.0f;
    AddWorldSprites(world, sx, sy);

    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* c : engine::Canvas::All())
        if (&c->world() == &world && c->isActiveAndEnabled()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (engine::Canvas* c : canvases) AddCanvas(*c, sx, sy);
}

void UiRenderer::AddWorldSprites(engine::World& world, float sx, float sy) {
    // The registries hold what a walk of the scene would find, in the same order.
    auto drawn = [&world](const engine::Component& c) {
        return &c.world() == &world && c.isActiveAndEnabled() && !c.gameObject().destroyed();
    };
    const engine::Camera* camera = nullptr;
    for (const engine::Camera* c : engine::Camera::All().InCreationOrder())
        if (drawn(*c)) {
            camera = c;
            break;
        }
    if (!camera) return;
    std::vector<const engine::SpriteRenderer*>& sprites = spriteScratch_;
    std::vector<const engine::WorldLabel*>& labels = labelScratch_;
    sprites.clear();
    labels.clear();
    for (const engine::SpriteRenderer* s : engine::SpriteRenderer::All().InCreationOrder())
        if (drawn(*s)) sprites.push_back(s);
    for (const engine::WorldLabel* l : engine::WorldLabel::All().InCreationOrder())
        if (drawn(*l) && !l->text.empty()) labels.push_back(l);
    AddWorldLabels(*camera, labels, sx, sy);
    if (sprites.empty()) return;
    struct Placed {
        const engine::SpriteRenderer* sprite;
        Vector2 center;
        float height, depth;
    };
    std::vector<Placed> placed;
    const engine::Vector3 up = camera->transform().up();
    for (const engine::SpriteRenderer* s : sprites) {
        const engine::Vector3 at = s->transform().position();
        const engine::Vector3 p = camera->WorldToScreenPoint(at);
        if (p.z <= camera->nearClipPlane()) continue;
        const engine::Vector3 q = camera->WorldToScreenPoint(at + up * s->size);
        const float h = Vector2{(q.x - p.x) * sx, (q.y - p.y) * sy}.magnitude();
        placed.push_back({s, {p.x * sx, p.y * sy}, h, p.z});
    }
    // Far icons first, so near ones cover them as the 3D scene would.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    for (const Placed& p : placed) {
        const Vector2 half{p.height * 0.5f, p.height * 0.5f};
        // A dark halo first: an icon in its owner's colour still stands out on ground of
        // the same colour (a red skull on a red state).
        const Vector2 halo = half * kIconHalo;
        batch_.Sprite(shapes_.Find(p.sprite->sprite), p.center - halo, p.center + halo, 1.0f,
                      {kIconHaloColor.r, kIconHaloColor.g, kIconHaloColor.b, kIconHaloColor.a * p.sprite->color.a});
        batch_.Sprite(shapes_.Find(p.sprite->sprite), p.center - half, p.center + half, 1.0f,
                      p.sprite->color);
    }
}

void UiRenderer::AddWorldLabels(const engine::Camera& camera,
                                const std::vector<const engine::WorldLabel*>& labels, float sx, float sy) {
    const engine::Vector3 up = camera.transform().up();
    for (const engine::WorldLabel* l : labels) {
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
            const std::vector<engine::TextRun> runs = engine::Text::Parse(l->text, l->color, l->bold);
            cached.block = TextLayout::Layout(runs, height, box, engine::TextAnchor::MiddleCenter, *fonts_);
        }
        for (const PlacedGlyph& g : cached.block.glyphs)
            batch_.Quad(origin + g.min, origin + g.max, g.u0, g.v0, g.u1, g.v1, g.color);
    }
}

bool UiRenderer::Holds(const std::vector<const engine::Graphic*>& sorted, const engine::Graphic* g) {
    return std::binary_search(sorted.begin(), sorted.end(), g);
}

void UiRenderer::AddCanvas(engine::Canvas& canvas, float sx, float sy) {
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

void UiRenderer::Walk(const engine::GameObject& object, const engine::Canvas& canvas) {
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

void UiRenderer::AddImage(const engine::Image& image, const engine::RectTransform& rect) {
    if (Holds(hidden_, &image)) return;
    const engine::UIRect r = rect.CanvasRect();
    const Color color = Holds(greyed_, &image) ? Greyed(image.color) : image.color;
    const float ppu = std::min(pixelsPerUnit_.x, pixelsPerUnit_.y);
    batch_.Sprite(shapes_.Find(image.sprite), Mul(r.min, pixelsPerUnit_), Mul(r.max(), pixelsPerUnit_), ppu,
                  color);
}

void UiRenderer::AddText(const engine::Text& text, const engine::RectTransform& rect) {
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
        std::vector<engine::TextRun> runs = text.runs();
        for (engine::TextRun& run : runs) {
            // Marked-up colours still fade with the label.
            if (!(run.color == text.color)) run.color.a *= text.color.a;
            if (greyed) run.color = Greyed(run.color);
            run.bold = run.bold || text.bold;
        }
        cached.block = TextLayout::Layout(runs, text.fontSize, box, text.alignment, *fonts_);
    }
    const TextBlock& block = cached.block;
    for (const PlacedGlyph& g : block.glyphs) {
        const Vector2 min = Mul(r.min + Mul(g.min, scale), pixelsPerUnit_);
        const Vector2 max = Mul(r.min + Mul(g.max, scale), pixelsPerUnit_);
        batch_.Quad(min, max, g.u0, g.v0, g.u1, g.v1, g.color);
    }
}

void UiRenderer::Upload() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (atlas_->dirtyEnd() > atlas_->dirtyBegin()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas_->dirtyBegin(), atlas_->width(),
                        atlas_->dirtyEnd() - atlas_->dirtyBegin(), GL_RG, GL_UNSIGNED_BYTE,
                        atlas_->row(atlas_->dirtyBegin()));
        atlas_->ClearDirty();
    }
    glBindVertexArray(vao_);
    const size_t quads = batch_.quadCount();
    if (quads > indexQuads_) {
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        std::vector<GLuint> indices;
        indices.reserve(indexQuads_ * 6);
        for (GLuint q = 0; q < indexQuads_; ++q)
            for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = batch_.vertices().size() * sizeof(UiVertex);
    // A fresh store each frame, so the driver never waits for last frame's draw to finish.
    vertexBytes_ = std::max(bytes, vertexBytes_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch_.vertices().data());
}

void UiRenderer::Submit(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.quadCount() * 6), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    glBindVertexArray(0);
}

}  // namespace render
