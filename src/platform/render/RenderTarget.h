// An offscreen framebuffer with colour and depth, for screenshots and tests that must not depend
// on a window's size or visibility.
#pragma once

#include "platform/render/Gl.h"

namespace tf {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // False when GL cannot make a complete framebuffer of that size.
    bool Create(int width, int height);
    // Draws go here until Unbind.
    void Bind() const;
    static void Unbind();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace tf
