/*
 * Parses each scene of the catalogue and prints one JSON array of their indices, files and
 * behaviour classes. Scenes are parsed, not built, so the class registry decides which component
 * types count as behaviours.
 */
#include "app/SceneList.hpp"

#include <algorithm>
#include <cstdio>

#include "app/AppError.hpp"
#include "app/DataFolder.hpp"
#include "platform/ClassInfo.hpp"
#include "platform/SceneLoader.hpp"

namespace laneshift {

namespace {

// Walks depth first, an object's own components before its children. The recursion shares `out`,
// so a class is listed once per scene; types the registry does not know are passed over.
void addBehaviours(const std::vector<ObjectDesc>& objects, std::vector<std::string>& out) {
    for (const ObjectDesc& object : objects) {
        for (const ComponentDesc& component : object.components) {
            const ClassInfo* info = ClassRegistry::instance().find(component.type);
            if (info && info->behaviour &&
                std::find(out.begin(), out.end(), component.type) == out.end())
                out.push_back(component.type);
        }
        addBehaviours(object.children, out);
    }
}

}  // namespace

void listScenes(const std::filesystem::path& catalogueFile) {
    try {
        const Catalogue catalogue = Catalogue::read(catalogueFile);
        const SceneParser parser({catalogue.folder, dataFolder() / "assets"});
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& [index, file] : catalogue.files) {
            std::vector<std::string> behaviours;
            addBehaviours(parser.parseFile(file).objects, behaviours);
            list.push_back({{"index", index}, {"file", file}, {"behaviours", behaviours}});
        }
        // Printed after the loop, so a broken scene file throws before any part of the list is
        // out.
        std::puts(list.dump(2).c_str());
    } catch (const SceneError& error) {
        throw AppError(error.what());
    }
}

}  // namespace laneshift
