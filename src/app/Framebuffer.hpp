#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace laneshift {

// An offscreen colour and depth target of a fixed size, for screenshots and benchmarks. Needs a
// current context for its whole life.
class Framebuffer {
public:
    Framebuffer(int width, int height);
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    ~Framebuffer();

    // Makes it the target of drawing.
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, id_); }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels as RGBA bytes, top row first (as image files store them).
    std::vector<std::uint8_t> readPixels() const;

private:
    int width_;
    int height_;
    GLuint id_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

}  // namespace laneshift
