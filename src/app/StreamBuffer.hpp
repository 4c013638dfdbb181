#pragma once

#include <epoxy/gl.h>

#include <cstddef>

namespace laneshift {

// An array buffer refilled every frame. It grows when a frame needs more than it holds and is
// otherwise rewritten in place, so a steady frame allocates nothing in the driver.
class StreamBuffer {
public:
    StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;
    ~StreamBuffer();

    GLuint id() const { return buffer_; }
    // Binds the buffer as GL_ARRAY_BUFFER and writes `bytes` of `data` at its start.
    void upload(const void* data, std::size_t bytes);
    // How many times its storage was (re)allocated.
    int allocations() const { return allocations_; }

private:
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
    int allocations_ = 0;
};

}  // namespace laneshift
