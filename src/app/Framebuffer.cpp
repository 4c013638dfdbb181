/*
 * Draws into two renderbuffers, colour and depth, attached to one framebuffer object, and copies
 * the colour back to memory on request. Both the constructor and `readPixels` leave this
 * framebuffer bound, so a caller that draws elsewhere afterwards has to bind its own target again.
 */
#include "app/Framebuffer.hpp"

#include <algorithm>
#include <string>

#include "app/AppError.hpp"

namespace laneshift {

Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &id_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, id_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Drivers report an unsupported size or format only here, as an incomplete framebuffer.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw AppError("renderer: a " + std::to_string(width) + " x " + std::to_string(height) +
                       " offscreen target cannot be made");
}

Framebuffer::~Framebuffer() {
    glDeleteFramebuffers(1, &id_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

// Row y is swapped with row height - 1 - y, for the upper half only: with 5 rows, 0 and 4 then 1
// and 3 change places and row 2 stays.
std::vector<std::uint8_t> Framebuffer::readPixels() const {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height_));
    bind();
    // Rows are packed without padding, which the buffer's size of exactly `row` times the height
    // relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom to top.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<long>(row) * y,
                         pixels.begin() + static_cast<long>(row) * (y + 1),
                         pixels.end() - static_cast<long>(row) * (y + 1));
    return pixels;
}

}  // namespace laneshift
