#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/FieldCodec.hpp"
#include "platform/Material.hpp"

namespace laneshift {

class Log;
class SectionReader;

// The materials of one scene: those its files declare, by name, and those made at run time.
// Materials live as long as their scene, so pointers to them stay valid through it.
class MaterialLibrary {
public:
    explicit MaterialLibrary(Log& log) : log_(&log) {}
    MaterialLibrary(const MaterialLibrary&) = delete;
    MaterialLibrary& operator=(const MaterialLibrary&) = delete;

    // Declares the materials of a "materials" section, {"Name": {"shader": ..., property:
    // value}}; a mistake throws SceneError at its JSON path.
    void load(const Json& section, SectionReader& reader);
    // The declared material `name`, or nullptr.
    Material* find(std::string_view name);
    // A new material of the shader called `shader`, with its defaults. An unknown shader is an
    // engine warning, and the material is a standard one.
    Material& create(std::string_view shader);

private:
    void declare(const std::string& name, const Json& node, SectionReader& reader);

    Log* log_;
    std::map<std::string, Material, std::less<>> declared_;
    std::deque<Material> created_;  // a deque keeps earlier materials in place
};

}  // namespace laneshift
