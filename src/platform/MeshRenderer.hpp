#pragma once

#include "platform/Component.hpp"
#include "platform/EnumNames.hpp"

namespace laneshift {

class Material;

// The primitive meshes the renderer draws, each of unit size around the object's origin.
enum class PrimitiveMesh { Cube, Plane, Sphere, Cylinder, Capsule, Quad };

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::array<std::string_view, 6> names{"cube",     "plane",   "sphere",
                                                           "cylinder", "capsule", "quad"};
};

// Draws a primitive mesh with a material at its object's pose. A composed model is a tree of
// objects, each with its own renderer.
class MeshRenderer final : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    Material* material = nullptr;  // null: the renderer's default material
    bool enabled = true;
    FIELDS(MeshRenderer, mesh, material, enabled)
    OPTIONAL_FIELDS(material)
    ENGINE_COMPONENT
};

}  // namespace laneshift
