#include "platform/Shaders.hpp"

#include <algorithm>

namespace laneshift {

namespace {

const std::vector<ShaderInfo>& known() {
    static const std::vector<ShaderInfo> shaders{
        {"standard", {{"color", {1, 1, 1, 1}}}, {{"metallic", 0.0f}, {"smoothness", 0.5f}}},
        {"unlit", {{"color", {1, 1, 1, 1}}}, {}},
        {"sky/procedural",
         {{"skyTint", {0.5f, 0.5f, 0.5f, 1}}, {"groundColor", {0.37f, 0.35f, 0.34f, 1}}},
         {{"sunSize", 0.04f}, {"atmosphereThickness", 1.0f}, {"exposure", 1.3f}}},
        {"particle", {{"color", {1, 1, 1, 1}}}, {}},
    };
    return shaders;
}

template <class Pairs>
bool listed(const Pairs& pairs, std::string_view name) {
    return std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == name; });
}

}  // namespace

bool ShaderInfo::hasColor(std::string_view property) const { return listed(colors, property); }
bool ShaderInfo::hasNumber(std::string_view property) const { return listed(numbers, property); }

std::string ShaderInfo::propertyList() const {
    std::string out;
    for (const auto& [property, value] : colors) out += (out.empty() ? "" : ", ") + property;
    for (const auto& [property, value] : numbers) out += (out.empty() ? "" : ", ") + property;
    return out;
}

const ShaderInfo* Shaders::find(std::string_view name) {
    for (const ShaderInfo& shader : known())
        if (shader.name == name) return &shader;
    return nullptr;
}

const ShaderInfo& Shaders::fallback() { return known().front(); }

std::string Shaders::nameList() {
    std::string out;
    for (const ShaderInfo& shader : known())
        out += (out.empty() ? "\"" : ", \"") + shader.name + "\"";
    return out;
}

}  // namespace laneshift
