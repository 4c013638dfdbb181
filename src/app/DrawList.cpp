#include "app/DrawList.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/Camera.hpp"
#include "platform/Material.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"

namespace laneshift {

namespace {

// What a material gives each copy drawn with it; no material is the fallback shader's defaults.
void materialValues(const Material* m, MeshInstance& instance) {
    const MaterialValues& v = m ? m->values() : Shaders::fallback().defaults;
    instance.color = v.color;
    instance.surface = {v.metallic, v.smoothness, std::exp2(10.0f * v.smoothness + 1.0f),
                        v.kind == ShaderKind::Lit ? 1.0f : 0.0f};
}

}  // namespace

void DrawList::build(const Scene& scene) {
    for (auto& instances : byMesh_) instances.clear();
    camera_ = nullptr;
    for (const Object* top = scene.root().firstChild(); top; top = top->nextSibling()) visit(*top);
    gather();
}

void DrawList::visit(const Object& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
            if (renderer->enabled) add(object, *renderer);
        } else if (!camera_) {
            camera_ = dynamic_cast<const Camera*>(component.get());
        }
    }
    for (const Object* child = object.firstChild(); child; child = child->nextSibling())
        visit(*child);
}

void DrawList::add(const Object& object, const MeshRenderer& renderer) {
    const glm::mat4 model = object.localToWorld();
    MeshInstance instance{model, glm::inverseTranspose(glm::mat3(model)), {}, {}};
    materialValues(renderer.material, instance);
    byMesh_[static_cast<std::size_t>(renderer.mesh)].push_back(instance);
}

void DrawList::sortNearFirst(Vec3 eye) {
    const auto distance = [eye](const MeshInstance& i) {
        const Vec3 d = Vec3(i.model[3]) - eye;
        return glm::dot(d, d);
    };
    for (const DrawBatch& batch : batches_) {
        const auto first = instances_.begin() + static_cast<long>(batch.first);
        std::sort(first, first + static_cast<long>(batch.count),
                  [&](const MeshInstance& a, const MeshInstance& b) {
                      return distance(a) < distance(b);
                  });
    }
}

void DrawList::gather() {
    instances_.clear();
    batches_.clear();
    for (std::size_t m = 0; m < byMesh_.size(); ++m) {
        const auto& copies = byMesh_[m];
        if (copies.empty()) continue;
        batches_.push_back({static_cast<PrimitiveMesh>(m), instances_.size(), copies.size()});
        instances_.insert(instances_.end(), copies.begin(), copies.end());
    }
}

}  // namespace laneshift
