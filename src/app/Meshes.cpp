#include "app/Meshes.hpp"

#include <cmath>
#include <numbers>

namespace laneshift {

namespace {

// Steps around the y axis, and from pole to pole of a sphere, of each detail.
struct Steps {
    int segments;
    int rings;
};
constexpr Steps kFine{16, 10};
// For a copy a few pixels across, where the fine one's triangles are smaller than a pixel.
constexpr Steps kCoarse{8, 4};

std::uint16_t corner(MeshData& mesh, Vec3 position, Vec3 normal) {
    mesh.vertices.push_back({position, normal});
    return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
}

void triangle(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A square face at `centre`, spanning ±u and ±v, with cross(u, v) along its normal.
void face(MeshData& mesh, Vec3 centre, Vec3 u, Vec3 v) {
    const Vec3 n = glm::normalize(glm::cross(u, v));
    const auto a = corner(mesh, centre - u - v, n);
    const auto b = corner(mesh, centre + u - v, n);
    const auto c = corner(mesh, centre + u + v, n);
    const auto d = corner(mesh, centre - u + v, n);
    triangle(mesh, a, b, c);
    triangle(mesh, a, c, d);
}

MeshData cube() {
    MeshData mesh;
    const Vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    face(mesh, x, y, z);
    face(mesh, -x, z, y);
    face(mesh, y, z, x);
    face(mesh, -y, x, z);
    face(mesh, z, x, y);
    face(mesh, -z, y, x);
    return mesh;
}

Vec3 around(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

float segmentAngle(int j, int segments) { return 2.0f * std::numbers::pi_v<float> * j / segments; }

// A profile point on the axis of revolution (a pole), where its ring of corners is one point.
bool onAxis(Vec2 point) { return std::abs(point.x) < 1e-6f; }

// A surface of revolution through profile points (radius, height) listed from bottom to top,
// with their profile normals (radial, vertical).
void revolve(MeshData& mesh, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals,
             int segments) {
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (std::size_t i = 0; i < profile.size(); ++i)
        for (int j = 0; j <= segments; ++j) {
            const float angle = segmentAngle(j, segments);
            const Vec3 n = around(angle, normals[i].x, normals[i].y);
            corner(mesh, around(angle, profile[i].x, profile[i].y), glm::normalize(n));
        }
    const int row = segments + 1;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i)
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<std::uint16_t>(first + i * row + j);
            const auto up = static_cast<std::uint16_t>(a + row);
            // Up the profile first, then around: that order faces outward. At a pole one of the
            // two has no area, and is left out.
            if (!onAxis(profile[i])) triangle(mesh, a, up, static_cast<std::uint16_t>(a + 1));
            if (!onAxis(profile[i + 1]))
                triangle(mesh, static_cast<std::uint16_t>(a + 1), up,
                         static_cast<std::uint16_t>(up + 1));
        }
}

void cap(MeshData& mesh, float radius, float y, bool top) {
    const Vec3 n{0, top ? 1.0f : -1.0f, 0};
    const auto centre = corner(mesh, {0, y, 0}, n);
    const auto rim = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int j = 0; j <= kFine.segments; ++j)
        corner(mesh, around(segmentAngle(j, kFine.segments), radius, y), n);
    for (int j = 0; j < kFine.segments; ++j) {
        const auto a = static_cast<std::uint16_t>(rim + j);
        const auto b = static_cast<std::uint16_t>(a + 1);
        top ? triangle(mesh, centre, b, a) : triangle(mesh, centre, a, b);
    }
}

// A half circle of `rings` steps from the bottom pole to the top pole, split at the equator by
// `stretch` (the capsule's straight middle).
void roundProfile(float radius, float stretch, int rings, std::vector<Vec2>& profile,
                  std::vector<Vec2>& normals) {
    for (int i = 0; i <= rings; ++i) {
        const float polar = std::numbers::pi_v<float> * (static_cast<float>(i) / rings - 0.5f);
        const Vec2 n{std::cos(polar), std::sin(polar)};
        const float shift = i < rings / 2 ? -stretch : i > rings / 2 ? stretch : 0.0f;
        if (i == rings / 2 && stretch > 0) {
            profile.push_back({radius, -stretch});
            normals.push_back(n);
            profile.push_back({radius, stretch});
            normals.push_back(n);
            continue;
        }
        profile.push_back({radius * n.x, radius * n.y + shift});
        normals.push_back(n);
    }
}

MeshData rounded(float radius, float stretch, Steps steps) {
    MeshData mesh;
    std::vector<Vec2> profile, normals;
    roundProfile(radius, stretch, steps.rings, profile, normals);
    revolve(mesh, profile, normals, steps.segments);
    return mesh;
}

MeshData cylinder() {
    MeshData mesh;
    revolve(mesh, {{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}}, kFine.segments);
    cap(mesh, 0.5f, 0.5f, true);
    cap(mesh, 0.5f, -0.5f, false);
    return mesh;
}

}  // namespace

bool hasCoarseDetail(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Capsule;
}

MeshData primitiveMesh(PrimitiveMesh mesh, MeshDetail detail) {
    const Steps steps = detail == MeshDetail::Coarse ? kCoarse : kFine;
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return cube();
        case PrimitiveMesh::Plane: {
            MeshData plane;
            face(plane, {0, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0});
            return plane;
        }
        case PrimitiveMesh::Sphere:
            return rounded(0.5f, 0.0f, steps);
        case PrimitiveMesh::Cylinder:
            return cylinder();
        case PrimitiveMesh::Capsule:
            return rounded(0.25f, 0.25f, steps);
        case PrimitiveMesh::Quad: {
            MeshData quad;
            face(quad, {0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0});
            return quad;
        }
    }
    return cube();
}

}  // namespace laneshift
