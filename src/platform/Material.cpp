#include "platform/Material.hpp"

#include <algorithm>

#include "platform/Shaders.hpp"

namespace laneshift {

namespace {

template <class Map>
void blend(Map& out, const Map& a, const Map& b, float t) {
    for (const auto& [property, value] : a) {
        auto other = b.find(property);
        out[property] = other == b.end() ? value : glm::mix(value, other->second, t);
    }
    for (const auto& [property, value] : b)
        if (!a.contains(property)) out[property] = value;
}

}  // namespace

Material::Material(std::string name, const ShaderInfo& shader)
    : name_(std::move(name)), shader_(shader.name) {
    for (const auto& [property, value] : shader.colors) colors[property] = value;
    for (const auto& [property, value] : shader.numbers) numbers[property] = value;
}

void Material::lerp(const Material& a, const Material& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    blend(colors, a.colors, b.colors, t);
    blend(numbers, a.numbers, b.numbers, t);
}

}  // namespace laneshift
