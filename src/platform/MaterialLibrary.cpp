/*
 * Builds a scene's materials from JSON and hands out pointers and references to them. load passes
 * each entry to declare, which finds the shader first because the shader decides which properties
 * are legal and of what type. The map and the deque both leave their elements in place as they
 * grow, which keeps those addresses valid.
 */
#include "platform/MaterialLibrary.hpp"

#include "platform/Log.hpp"
#include "platform/SectionReader.hpp"
#include "platform/Shaders.hpp"

namespace laneshift {

void MaterialLibrary::load(const Json& section, SectionReader& reader) {
    if (!section.is_object()) reader.fail("an object of materials by name");
    for (const auto& [name, node] : section.items()) {
        // Entered before any check, so a failure names the material it is about.
        reader.enterKey(name);
        // Names within one JSON object are unique, so this catches a name from an earlier load.
        if (declared_.contains(name)) reader.fail("a material name not declared before");
        declare(name, node, reader);
        reader.leave();
    }
}

void MaterialLibrary::declare(const std::string& name, const Json& node, SectionReader& reader) {
    if (!node.is_object() || !node.contains("shader"))
        reader.fail("a material {\"shader\": name, property: value, ...}");
    std::string shaderName;
    reader.read("shader", shaderName, node["shader"]);
    const ShaderInfo* shader = Shaders::find(shaderName);
    if (!shader) {
        // Moves the error from the material to its "shader" entry.
        reader.enterKey("shader");
        reader.fail("a known shader (" + Shaders::nameList() + "), not \"" + shaderName + "\"");
    }
    // The first name is the map's key, the second goes to the Material's constructor.
    Material& material = declared_.try_emplace(name, name, *shader).first->second;
    for (const auto& [property, value] : node.items()) {
        if (property == "shader") continue;
        if (shader->hasColor(property)) {
            Color color;
            reader.read(property, color, value);
            material.setColor(property, color);
        } else if (shader->hasNumber(property)) {
            float number = 0;
            reader.read(property, number, value);
            material.setNumber(property, number);
        } else {
            reader.enterKey(property);
            reader.fail("a property of " + shader->name + " (" + shader->propertyList() +
                        "), not \"" + property + "\"");
        }
    }
}

// Looks at declared materials only, not at those made by create.
Material* MaterialLibrary::find(std::string_view name) {
    auto it = declared_.find(name);
    return it == declared_.end() ? nullptr : &it->second;
}

Material& MaterialLibrary::create(std::string_view shader) {
    const ShaderInfo* found = Shaders::find(shader);
    if (!found) {
        log_->warn("render", "unknown shader \"" + std::string(shader) + "\": a material of \"" +
                                 Shaders::fallback().name + "\" in its place");
        found = &Shaders::fallback();
    }
    // Takes the shader's name, so several created materials may share one.
    return created_.emplace_back(found->name, *found);
}

}  // namespace laneshift
