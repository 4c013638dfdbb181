/*
 * Owns one GL buffer and refills it from the start; creating, filling and destroying it need a
 * current GL context.
 */
#include "app/StreamBuffer.hpp"

#include <algorithm>

namespace laneshift {

namespace {
constexpr std::size_t kFirstCapacity = 16 * 1024;
}

StreamBuffer::StreamBuffer() { glGenBuffers(1, &buffer_); }

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &buffer_); }

void StreamBuffer::upload(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A first upload of 1000 bytes reserves 16384; a later one of 20000 reserves 32768.
    if (bytes > capacity_) {
        // Doubling: a scene that grows reallocates a few times, then never again.
        capacity_ = std::max({bytes, capacity_ * 2, kFirstCapacity});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
        ++allocations_;
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace laneshift
