/*
 * Owns an off-screen OpenGL framebuffer with colour and depth-stencil renderbuffers, which can be
 * blitted or read back but not sampled as textures. Resize has to succeed before Bind directs
 * drawing into it; Present then copies the colour to the window, and Read copies it into a
 * Picture. Each of these calls, and the destructor, needs the GL context that owns the objects to
 * be current.
 */
#include "app/desktop/FrameTarget.h"

#include <cstring>

namespace desktop {

FrameTarget::~FrameTarget() {
    Release();
}

void FrameTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a repeated call harmless, since Resize and the destructor both come
    // through here.
    framebuffer_ = color_ = depth_ = 0;
}

bool FrameTarget::Resize(int width, int height) {
    // The framebuffer_ test keeps a first request for 0 by 0, which equals the initial size, from
    // passing as already built.
    if (width == width_ && height == height_ && framebuffer_) return true;
    Release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void FrameTarget::Present(int x, int y, int w, int h, int drawableW, int drawableH) const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableW, drawableH);
    // A scissor left on by the game's drawing would cut both the clear and the blit. It stays off
    // afterwards, and the window stays the draw target, so Bind must come before the next frame's
    // drawing.
    glDisable(GL_SCISSOR_TEST);
    // Bars only where the frame leaves room: a software rasteriser pays for every pixel
    // cleared, and the browser's canvas is the frame's own size.
    if (x > 0 || y > 0 || x + w < drawableW || y + h < drawableH) {
        glClearColor(0.08f, 0.07f, 0.06f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      w == width_ && h == height_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

Picture FrameTarget::Read() const {
    Picture p;
    p.width = width_;
    p.height = height_;
    p.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rows(p.rgba.size());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads from the bottom row up; pictures run from the top.
    const size_t stride = static_cast<size_t>(width_) * 4;
    // With height_ 3, picture row 0 takes GL row 2, row 1 takes row 1 and row 2 takes row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&p.rgba[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(height_ - 1 - y) * stride], stride);
    // Blending can leave any alpha in the frame; the picture is made opaque whatever was drawn.
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

}  // namespace desktop
