#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"

namespace laneshift::test {

// Plays `text` as the scene of build index `index`, so that the rules depending on the loaded
// scene's index apply. The file lives in a folder of its own only while it is read.
inline Scene& loadAtIndex(Engine& engine, int index, const std::string& text) {
    static int loads = 0;
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("laneshift-track-" + std::to_string(::getpid()) + "-" + std::to_string(loads++));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "scene.json") << text;
    Catalogue catalogue;
    catalogue.folder = dir;
    catalogue.files[index] = "scene.json";
    engine.useCatalogue(catalogue, LANESHIFT_SOURCE_DIR "/assets");
    engine.scenes().start(index);
    std::filesystem::remove_all(dir);
    return engine.scene();
}

// A scene of templates kept under an inactive "Templates" object, so that only their copies (at
// the scene root) take part, and one "Spawner" object carrying `component`.
inline std::string spawnerScene(const std::string& component, const std::string& templates) {
    return R"({"objects": [{"name": "Templates", "active": false, "children": [)" + templates +
           R"(]}, {"name": "Spawner", "components": [)" + component + "]}]}";
}

// The live objects at the scene root called `name`, in scene order: a spawner's copies.
inline std::vector<Object*> copiesNamed(Scene& scene, std::string_view name) {
    std::vector<Object*> out;
    for (Object* o = scene.root().firstChild(); o; o = o->nextSibling())
        if (o->name() == name && !o->destroyed()) out.push_back(o);
    return out;
}

}  // namespace laneshift::test
