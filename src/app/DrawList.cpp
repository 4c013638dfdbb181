#include "app/DrawList.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "app/MaterialValues.hpp"
#include "platform/Camera.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"

namespace laneshift {

namespace {

// Materials made and dropped over a long session would only ever add groups; past this many the
// table starts afresh.
constexpr std::size_t kMaxGroups = 256;

// What a material gives each copy drawn with it; no material is plain white standard.
void materialValues(const Material* m, MeshInstance& instance) {
    const bool lit = !m || m->shader() == "standard";
    const float smoothness = numberOf(m, "smoothness", 0.5f);
    instance.color = colorOf(m, "color", {1, 1, 1, 1});
    instance.surface = {numberOf(m, "metallic", 0.0f), smoothness,
                        std::exp2(10.0f * smoothness + 1.0f), lit ? 1.0f : 0.0f};
}

}  // namespace

std::size_t DrawList::KeyHash::operator()(const Key& key) const {
    return std::hash<const Material*>()(key.material) * 8 + static_cast<std::size_t>(key.mesh);
}

void DrawList::build(const Scene& scene) {
    if (groups_.size() > kMaxGroups) {
        groups_.clear();
        groupOf_.clear();
    }
    for (Group& group : groups_) group.instances.clear();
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
    const Key key{renderer.mesh, renderer.material};
    auto [it, added] = groupOf_.try_emplace(key, groups_.size());
    if (added) groups_.push_back({key, {}});
    const glm::mat4 model = object.localToWorld();
    MeshInstance instance{model, glm::inverseTranspose(glm::mat3(model)), {}, {}};
    materialValues(renderer.material, instance);
    groups_[it->second].instances.push_back(instance);
}

void DrawList::gather() {
    order_.clear();
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (!groups_[i].instances.empty()) order_.push_back(i);
    // A handful of groups: sorting them keeps each mesh's batches side by side.
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        return groups_[a].key.mesh < groups_[b].key.mesh;
    });
    instances_.clear();
    batches_.clear();
    for (std::size_t i : order_) {
        const Group& group = groups_[i];
        batches_.push_back(
            {group.key.mesh, group.key.material, instances_.size(), group.instances.size()});
        instances_.insert(instances_.end(), group.instances.begin(), group.instances.end());
    }
}

}  // namespace laneshift
