#pragma once

#include <epoxy/gl.h>

#include <cstddef>

#include "app/Meshes.hpp"

namespace laneshift {

// What one drawn copy of a mesh needs: its model matrix, the matrix for its normals, and its
// material's values, so that copies of a mesh in any materials draw in one call.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normal;
    Color color;
    glm::vec4 surface;  // metallic, smoothness, self-lit share, 1 when lit by the sun
};

// A mesh in GPU buffers, drawn instanced: corners in attributes 0 and 1, the instance's matrices
// in attributes 2 to 10 from a shared instance buffer. Needs a current context for its whole life.
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    // Binds the mesh, its instances read from `instances` starting at element `first`.
    void bind(GLuint instances, std::size_t first) const;
    GLsizei indexCount() const { return indexCount_; }

private:
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace laneshift
