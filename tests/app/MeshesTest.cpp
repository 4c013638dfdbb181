// The primitive meshes' geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "app/Meshes.hpp"

namespace laneshift {
namespace {

// Where a corner lies, to a hundred-thousandth: corners at one place (a seam, a pole) are one.
std::tuple<long, long, long> placeOf(Vec3 p) {
    // Rounding to whole steps gives an exact map key: 0.5 becomes 50000, and 0.0 and -0.0 both
    // become 0, so float noise between copies of a corner rarely splits it.
    return {std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
}

// Plane and Quad are left out because the border edges of an open sheet have no neighbour to run
// back along them.
TEST(MeshesTest, SolidsAreClosedByTrianglesThatAllHaveAreaInsideTheUnitBox) {
    for (const MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse})
        for (const PrimitiveMesh kind : {PrimitiveMesh::Cube, PrimitiveMesh::Sphere,
                                         PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule}) {
            const MeshData mesh = primitiveMesh(kind, detail);
            // Keyed by directed edge and by place, not by vertex index, so triangles still meet
            // where a corner is stored more than once.
            std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int>
                edges;
            for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
                Vec3 p[3];
                for (int k = 0; k < 3; ++k) p[k] = mesh.vertices[mesh.indices[t + k]].position;
                // The cross product's length is twice the area, so a triangle with two corners at
                // one place gives 0 and fails.
                EXPECT_GT(glm::length(glm::cross(p[1] - p[0], p[2] - p[0])), 1e-6f)
                    << static_cast<int>(kind) << " triangle " << t / 3;
                // Each edge once each way: its neighbour runs along it the other way.
                for (int k = 0; k < 3; ++k) ++edges[{placeOf(p[k]), placeOf(p[(k + 1) % 3])}];
            }
            for (const auto& [edge, count] : edges) {
                // A count of 2 means two triangles run along the edge the same way, as when one is
                // doubled or wound backwards.
                EXPECT_EQ(count, 1) << static_cast<int>(kind);
                EXPECT_TRUE(edges.count({edge.second, edge.first})) << static_cast<int>(kind);
            }
            for (const MeshVertex& v : mesh.vertices)
                EXPECT_LE(glm::max(glm::abs(v.position.x),
                                   glm::max(glm::abs(v.position.y), glm::abs(v.position.z))),
                          0.5f + 1e-6f)
                    << static_cast<int>(kind);
        }
}

TEST(MeshesTest, TheCoarseDetailHasFewerTrianglesOnlyWhereItIsRound) {
    for (const PrimitiveMesh kind :
         {PrimitiveMesh::Cube, PrimitiveMesh::Plane, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder,
          PrimitiveMesh::Capsule, PrimitiveMesh::Quad}) {
        const std::size_t fine = primitiveMesh(kind, MeshDetail::Fine).indices.size();
        const std::size_t coarse = primitiveMesh(kind, MeshDetail::Coarse).indices.size();
        // Both sizes count three indices per triangle, so their ratio is that of the triangles:
        // with 2400 fine indices, coarse must stay below 600.
        if (hasCoarseDetail(kind))
            EXPECT_LT(coarse * 4, fine) << static_cast<int>(kind);
        else
            EXPECT_EQ(coarse, fine) << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace laneshift
