/*
 * Uploads a mesh once into its own buffers and records their layout in a vertex array. The
 * per-instance attributes are switched on there but get their source only in `bind`, because the
 * instance buffer belongs to the caller and the starting element changes. So `bind` has to come
 * before a draw, and it leaves the vertex array bound for it.
 */
#include "app/GpuMesh.hpp"

namespace laneshift {

namespace {

// These must match the `layout(location = ...)` numbers in the shaders. A matrix takes one
// location per column, so the model fills 2 to 5 and the normal matrix 6 to 8.
constexpr GLuint kModelAttribute = 2;   // four columns
constexpr GLuint kNormalAttribute = 6;  // three columns
constexpr GLuint kColorAttribute = 9;
constexpr GLuint kSurfaceAttribute = 10;

// With a buffer bound, OpenGL reads the pointer argument as a byte offset into it.
const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : indexCount_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          offset(offsetof(MeshVertex, normal)));
    // A divisor of 1 moves these attributes on once per instance instead of once per corner.
    for (GLuint a = kModelAttribute; a <= kSurfaceAttribute; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The vertex array remembers this binding, so `bind` need not repeat it; it must happen while
    // the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    // Indices are 16 bits wide, so draws must name GL_UNSIGNED_SHORT.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding does not land in this mesh.
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
}

void GpuMesh::bind(GLuint instances, std::size_t first) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // The start is built into the attribute offsets, so a draw counts its instances from 0. Column
    // 2 of the first model matrix, for example, lies 2 * 16 = 32 bytes past the start of `model`.
    const std::size_t base = first * sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModelAttribute + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              offset(base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(
            kNormalAttribute + c, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
            offset(base + offsetof(MeshInstance, normal) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          offset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(kSurfaceAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          offset(base + offsetof(MeshInstance, surface)));
}

}  // namespace laneshift
