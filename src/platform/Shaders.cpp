/*
 * Holds the table of built-in shaders and answers lookups by shader and property name. The table
 * is built on first use: declare lists the shaders, then resolveDefaults gives each a complete
 * MaterialValues, filling properties it lacks from the other declarations. Property names reach
 * struct members through colorSlot and numberSlot, which apply uses to write the defaults.
 */
#include "platform/Shaders.hpp"

#include <algorithm>

namespace laneshift {

namespace {

template <class Pairs>
bool listed(const Pairs& pairs, std::string_view name) {
    return std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == name; });
}

// Puts a shader's defaults into `values`; every property a shader declares is drawn.
void apply(MaterialValues& values, const ShaderInfo& shader) {
    // The slot is used without a null check, so every property named in declare needs an entry in
    // colorSlot or numberSlot.
    for (const auto& [property, value] : shader.colors)
        values.*MaterialValues::colorSlot(property) = value;
    for (const auto& [property, value] : shader.numbers)
        values.*MaterialValues::numberSlot(property) = value;
}

// Each shader's drawn values: its own defaults, and for a property it lacks the default of the
// first shader that declares it, so that every value comes from the declarations below.
void resolveDefaults(std::vector<ShaderInfo>& shaders) {
    MaterialValues first;
    // Walking backwards lets the earliest declaration write last and win. For example, "unlit" has
    // no smoothness and gets 0.5 from "standard", while "standard" gets its exposure of 1.3 from
    // "sky/procedural".
    for (auto shader = shaders.rbegin(); shader != shaders.rend(); ++shader) apply(first, *shader);
    for (ShaderInfo& shader : shaders) {
        shader.defaults = first;
        apply(shader.defaults, shader);
        // The kind is not a property, so apply leaves it alone; without this line every shader's
        // defaults would stay Lit.
        shader.defaults.kind = shader.kind;
    }
}

std::vector<ShaderInfo> declare() {
    // Order matters here: fallback returns the first entry, and earlier entries supply the
    // defaults for properties that others lack.
    std::vector<ShaderInfo> shaders{
        {"standard",
         ShaderKind::Lit,
         {{"color", {1, 1, 1, 1}}, {"outline", {0, 0, 0, 0}}},
         {{"metallic", 0.0f}, {"smoothness", 0.5f}, {"emission", 0.0f}},
         {}},
        {"unlit", ShaderKind::Unlit, {{"color", {1, 1, 1, 1}}}, {}, {}},
        {"sky/procedural",
         ShaderKind::ProceduralSky,
         {{"skyTint", {0.5f, 0.5f, 0.5f, 1}}, {"groundColor", {0.37f, 0.35f, 0.34f, 1}}},
         {{"sunSize", 0.04f}, {"atmosphereThickness", 1.0f}, {"exposure", 1.3f}},
         {}},
        {"particle", ShaderKind::Unlit, {{"color", {1, 1, 1, 1}}}, {}, {}},
    };
    resolveDefaults(shaders);
    return shaders;
}

const std::vector<ShaderInfo>& known() {
    // Built once and not changed afterwards, so the pointers and references given out by find and
    // fallback stay valid while the program runs.
    static const std::vector<ShaderInfo> shaders = declare();
    return shaders;
}

}  // namespace

Color MaterialValues::*MaterialValues::colorSlot(std::string_view name) {
    if (name == "color") return &MaterialValues::color;
    if (name == "outline") return &MaterialValues::outline;
    if (name == "skyTint") return &MaterialValues::skyTint;
    if (name == "groundColor") return &MaterialValues::groundColor;
    return nullptr;
}

// Colors and numbers have separate lookups because a pointer to member carries its type; a color's
// name gives nullptr here.
float MaterialValues::*MaterialValues::numberSlot(std::string_view name) {
    if (name == "metallic") return &MaterialValues::metallic;
    if (name == "smoothness") return &MaterialValues::smoothness;
    if (name == "emission") return &MaterialValues::emission;
    if (name == "sunSize") return &MaterialValues::sunSize;
    if (name == "atmosphereThickness") return &MaterialValues::atmosphereThickness;
    if (name == "exposure") return &MaterialValues::exposure;
    return nullptr;
}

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
