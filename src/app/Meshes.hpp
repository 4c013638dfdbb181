#pragma once

#include <cstdint>
#include <vector>

#include "platform/MeshRenderer.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// One corner of a mesh: position and outward unit normal, in the mesh's own space.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// Triangles over shared corners; each triangle winds counter-clockwise seen from outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// How finely a round primitive is divided: coarse for a copy only a few pixels across. The flat
// ones and the cylinder are the same in both.
enum class MeshDetail { Fine, Coarse };
inline constexpr std::size_t kMeshDetails = 2;

// Whether the coarse detail of `mesh` has fewer triangles than the fine one: sphere and capsule.
bool hasCoarseDetail(PrimitiveMesh mesh);

// The geometry of a primitive, fitting the unit box around the origin: cube, plane (x-z, facing
// +y), sphere, cylinder (along y, radius 0.5), capsule (along y, radius 0.25) and quad (x-y,
// facing -z, toward a camera that looks along +z).
MeshData primitiveMesh(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Fine);

}  // namespace laneshift
