#pragma once

#include <epoxy/gl.h>

#include <string_view>
#include <unordered_map>

#include "platform/Types.hpp"

namespace laneshift {

// A linked vertex and fragment shader. The bodies are GLSL ES 3.00 without a version line; the
// line that fits the current context goes in front (`#version 330 core` on desktop OpenGL,
// `#version 300 es` on OpenGL ES). Needs a current context for its whole life.
class GlProgram {
public:
    // Compiles and links; throws AppError with the driver's log when that fails.
    GlProgram(std::string_view name, const char* vertexBody, const char* fragmentBody);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void use() const { glUseProgram(id_); }
    // Uniform setters for the program in use, by name (a string literal); a name the program
    // does not use is ignored.
    void set(const char* name, int value);
    void set(const char* name, float value);
    void set(const char* name, Vec2 value);
    void set(const char* name, Vec3 value);
    void set(const char* name, Color value);
    void set(const char* name, const glm::mat4& value);

    // The version line for the current context.
    static const char* versionLine();

private:
    GLint location(const char* name);

    GLuint id_ = 0;
    std::unordered_map<const char*, GLint> locations_;
};

}  // namespace laneshift
