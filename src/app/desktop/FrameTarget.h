#pragma once

#include "app/desktop/PngFile.h"
#include "render/scene/Gl.h"

namespace desktop {

// The game draws into this off-screen frame at its own portrait size, which the window then
// shows centred, with bars beside it when the window is wider than a phone. Screenshots
// read it directly, so they are the game's pixels whatever the window is doing.
class FrameTarget {
public:
    ~FrameTarget();
    bool Resize(int width, int height);
    void Bind() const;
    // Copies the frame into the window's drawable at (x, y, w, h), bars around it.
    void Present(int x, int y, int w, int h, int drawableW, int drawableH) const;
    Picture Read() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace desktop
