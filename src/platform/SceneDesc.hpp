#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/FieldCodec.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// Where a piece of a scene file came from: the file and the JSON path inside it.
struct SourcePlace {
    std::string file;
    std::string jsonPath;
    std::string describe() const { return file + " " + (jsonPath.empty() ? "/" : jsonPath); }
};

// A mistake in a scene file: the place and what was expected there.
class SceneError : public std::runtime_error {
public:
    SceneError(const SourcePlace& place, const std::string& what)
        : std::runtime_error("scene " + place.describe() + ": " + what) {}
};

struct ClassInfo;

// One component of an object node: its type and the field values as written.
struct ComponentDesc {
    std::string type;
    const ClassInfo* info = nullptr;  // the registered class of `type`
    Json fields;                      // the node without "type"
    SourcePlace place;
    std::map<std::string, SourcePlace> setPlaces;  // fields an include's "set" overrode, and where

    // Where the value of `field` was written.
    SourcePlace fieldPlace(const std::string& field) const {
        const auto set = setPlaces.find(field);
        return set != setPlaces.end() ? set->second
                                      : SourcePlace{place.file, place.jsonPath + "/" + field};
    }
};

// One object node of a scene file, parsed and checked; the blueprint that copies are built from.
struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    std::string layer = "Default";
    bool active = true;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};  // from the Euler degrees written
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string path;  // from the scene root
    SourcePlace place;
};

// A root section ("materials", "render") of the scene file or of a piece it includes.
struct SectionDesc {
    std::string key;
    Json value;
    SourcePlace place;  // the file it was written in and the section's own path
};

// A file a scene's parse read for an include: the name it was included by, where that name was
// found, and its bytes.
struct PieceRead {
    std::string name;
    std::filesystem::path path;
    std::string text;
};

// A parsed scene file with its includes resolved.
struct SceneDesc {
    std::string file;
    std::string name;
    std::vector<ObjectDesc> objects;
    Json pointerRelease;              // {"object": path, "method": name} or null
    SourcePlace pointerReleasePlace;  // the file (the scene's or a piece's) that declared it
    Json keyBindings;                 // {"Escape": [button paths], ...} or null
    SourcePlace keyBindingsPlace;
    std::vector<SectionDesc> sections;  // in the order the files were read, the scene file first
    std::vector<PieceRead> pieces;      // every include read, in order
};

}  // namespace laneshift
