/*
 * Compiles two shader bodies behind a version line, links them into a program and sets its
 * uniforms by name. The shader objects live only inside the constructor; the program lives as long
 * as the object. Each setter finds its location through a cache, so the driver is asked once per
 * name pointer. The setters write to whichever program is current, so `use` has to come before
 * them.
 */
#include "app/GlProgram.hpp"

#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "app/AppError.hpp"

namespace laneshift {

namespace {

// OpenGL's log length includes the closing null, and is 0 when there is no log. At least one byte
// is kept so the text always ends in a null, and returning it as a C string cuts it there.
std::string infoLog(GLuint id, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    program ? glGetProgramInfoLog(id, length, nullptr, text.data())
            : glGetShaderInfoLog(id, length, nullptr, text.data());
    return text.c_str();
}

GLuint compile(std::string_view name, GLenum stage, const char* body) {
    const GLuint shader = glCreateShader(stage);
    // The driver joins the two strings; the version line must stand first, as GLSL allows only
    // comments and blanks before it.
    const char* parts[] = {GlProgram::versionLine(), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log goes with the shader, so it is copied out before the shader is deleted.
        const std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw AppError("renderer: the " + std::string(name) +
                       (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                       " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, const char* vertexBody, const char* fragmentBody) {
    const GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexBody);
    const GLuint fragment = compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion, and goes when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = infoLog(id_, true);
        glDeleteProgram(id_);
        throw AppError("renderer: the " + std::string(name) + " shaders do not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

const char* GlProgram::versionLine() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
}

// A name the program lacks is cached as -1 too; OpenGL silently ignores a uniform set at -1.
GLint GlProgram::location(const char* name) {
    // Keyed by the literal's address: every caller passes a string literal.
    auto [it, added] = locations_.try_emplace(name, -1);
    if (added) it->second = glGetUniformLocation(id_, name);
    return it->second;
}

void GlProgram::set(const char* name, int value) { glUniform1i(location(name), value); }
void GlProgram::set(const char* name, float value) { glUniform1f(location(name), value); }
void GlProgram::set(const char* name, Vec2 value) {
    glUniform2fv(location(name), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* name, Vec3 value) {
    glUniform3fv(location(name), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* name, Color value) {
    glUniform4fv(location(name), 1, glm::value_ptr(value));
}
// Not transposed: glm stores matrices by column, as OpenGL expects.
void GlProgram::set(const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace laneshift
