/*
 * Holds a material's properties by name and mirrors them into the typed values used for drawing.
 * The named maps are the source: each setter and lerp changes them and then calls resolve, without
 * which drawing would keep the old values.
 */
#include "platform/Material.hpp"

#include <algorithm>

namespace laneshift {

namespace {

// The output may be one of the inputs, as inserting into a map leaves its iterators valid. With 2
// in a, 4 in b and t 0.25 the result is 2.5.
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
    : name_(std::move(name)), shader_(&shader), values_(shader.defaults) {
    for (const auto& [property, value] : shader.colors) colors_[property] = value;
    for (const auto& [property, value] : shader.numbers) numbers_[property] = value;
}

void Material::setColor(std::string_view property, Color value) {
    colors_.insert_or_assign(std::string(property), value);
    resolve();
}

void Material::setNumber(std::string_view property, float value) {
    numbers_.insert_or_assign(std::string(property), value);
    resolve();
}

void Material::lerp(const Material& a, const Material& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    blend(colors_, a.colors_, b.colors_, t);
    blend(numbers_, a.numbers_, b.numbers_, t);
    resolve();
}

// Starts again from the defaults; a property without a slot stays in the maps but does not reach
// drawing.
void Material::resolve() {
    values_ = shader_->defaults;
    for (const auto& [property, value] : colors_)
        if (auto slot = MaterialValues::colorSlot(property)) values_.*slot = value;
    for (const auto& [property, value] : numbers_)
        if (auto slot = MaterialValues::numberSlot(property)) values_.*slot = value;
}

}  // namespace laneshift
