/*
 * Owns the GL side of the 2D layer: one program, one atlas texture and one vertex array with a
 * vertex and an index buffer. Init creates these once, and Shutdown frees them and returns to the
 * state before Init. In a frame, Build gathers the quads on the CPU. Draw then uploads changed
 * atlas rows and the vertices, issues one indexed draw call and unbinds what it used. Build has to
 * run before Draw, because Draw takes whatever batch the builder last made.
 */
#include "render/ui/UiRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace render {

namespace {
// Positions arrive in pixels and leave in clip space, so uScreen has to be the size the batch was
// built for. On a 1080 pixel wide screen, x = 540 gives 540 / 1080 * 2 - 1 = 0, the middle, and x
// = 1080 gives 1, the right edge.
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

// Returns 0 on failure, with the driver's log in `error` and the shader already deleted. On
// success the caller owns the shader and has to delete it.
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

}  // namespace

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() {
    Shutdown();
}

// May be called again, since it first drops the objects of an earlier run. On any failure ready_
// stays false, which makes Build and Draw do nothing.
bool UiRenderer::Init(std::string& error) {
    Shutdown();
    // Glyphs bake when a text first needs them, so the first frame waits only for its own.
    if (!builder_.Init(error)) return false;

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
    // A shader still attached to a program is only marked for deletion here, and GL frees it
    // together with the program. From this point Shutdown needs to know only the program.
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

    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Atlas rows are packed at two bytes a texel, while GL by default expects rows to start on
    // multiples of four bytes. A width of 1023 gives 2046 bytes, and GL would skip to 2048 and
    // shear the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Atlas& atlas = builder_.atlas();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, atlas.width(), atlas.height(), 0, GL_RG, GL_UNSIGNED_BYTE,
                 atlas.row(0));
    atlas.ClearDirty();

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding is recorded in the bound vertex array, so binding vao_ later brings
    // ibo_ back with it. The vertex buffer binding is not, which is why Upload binds vbo_ again.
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
    glUseProgram(0);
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
    // The new index buffer of a later Init starts empty. With the old count kept, Upload would
    // think the pattern was already there and never fill it.
    indexQuads_ = vertexBytes_ = 0;
    ready_ = false;
}

void UiRenderer::Build(engine::World& world, int width, int height) {
    if (!ready_ || width <= 0 || height <= 0) return;
    const auto start = std::chrono::steady_clock::now();
    builder_.Build(world, width, height);
    buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void UiRenderer::Draw(int width, int height) {
    // Cleared before the early return, so a frame with nothing to draw reports zero calls and not
    // those of the frame before.
    drawCalls_ = 0;
    if (!ready_ || width <= 0 || height <= 0 || builder_.batch().quadCount() == 0) return;
    Upload();
    Submit(width, height);
    LeaveState();
}

void UiRenderer::Upload() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    Atlas& atlas = builder_.atlas();
    // The dirty rows are a half-open range sent at full width: 40 to 56 uploads 16 rows. This has
    // to precede the draw, or glyphs baked during Build would be missing from the texture.
    if (atlas.dirtyEnd() > atlas.dirtyBegin()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.dirtyBegin(), atlas.width(),
                        atlas.dirtyEnd() - atlas.dirtyBegin(), GL_RG, GL_UNSIGNED_BYTE,
                        atlas.row(atlas.dirtyBegin()));
        atlas.ClearDirty();
    }
    glBindVertexArray(vao_);
    const UiBatch& batch = builder_.batch();
    const size_t quads = batch.quadCount();
    if (quads > indexQuads_) {
        // At least doubles, so a slowly growing batch rarely rebuilds the pattern. From 100 quads,
        // a need for 120 makes room for 200, and a need for 500 makes room for 500.
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        static_assert(sizeof(unsigned) == sizeof(GLuint));
        indices_.clear();
        indices_.reserve(indexQuads_ * 6);
        // Each quad has four vertices and two triangles that share the 0-2 diagonal. Quad 1 gives
        // 4, 5, 6 and 4, 6, 7.
        for (GLuint q = 0; q < indexQuads_; ++q)
            for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(q * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(GLuint)),
                     indices_.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = batch.vertices().size() * sizeof(UiVertex);
    // A fresh store each frame, so the driver never waits for last frame's draw to finish.
    vertexBytes_ = std::max(bytes, vertexBytes_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.vertices().data());
}

void UiRenderer::Submit(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    // Alpha has its own source factor so that an opaque target stays opaque. Half-clear over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(builder_.batch().quadCount() * 6), GL_UNSIGNED_INT,
                   nullptr);
    ++drawCalls_;
}

void UiRenderer::LeaveState() {
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace render
