#pragma once

#include <string_view>

#include "platform/Material.hpp"

namespace laneshift {

// A colour property of a material, or `fallback` when it has none (or there is no material).
inline Color colorOf(const Material* material, std::string_view name, Color fallback) {
    if (!material) return fallback;
    const auto it = material->colors.find(name);
    return it == material->colors.end() ? fallback : it->second;
}

// A number property of a material, or `fallback`.
inline float numberOf(const Material* material, std::string_view name, float fallback) {
    if (!material) return fallback;
    const auto it = material->numbers.find(name);
    return it == material->numbers.end() ? fallback : it->second;
}

}  // namespace laneshift
