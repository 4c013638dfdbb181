/*
 * Tracks the JSON path while codecs descend into a section, so that fail can throw a SceneError
 * naming the exact place. Each enterKey needs its own leave.
 */
#include "platform/SectionReader.hpp"

#include "platform/Scene.hpp"

namespace laneshift {

void SectionReader::fail(const std::string& expected) {
    throw SceneError(place_, "expected " + expected);
}

void SectionReader::resolveObject(const std::string& path,
                                  std::function<std::string(Object*)> assign) {
    if (path.empty()) fail("an object path or null, not \"\" (the scene root)");
    Object* found = scene_.find(path);
    if (!found) fail("a path to an existing object, not \"" + path + "\"");
    // The assign function returns an empty string on success, otherwise the reason the object does
    // not fit.
    if (std::string problem = assign(found); !problem.empty())
        fail("a reference to " + path + ": " + problem);
}

Material* SectionReader::material(const std::string& name) { return scene_.materials().find(name); }

void SectionReader::enterKey(const std::string& key) {
    saved_.push_back(place_);
    place_.jsonPath += "/" + key;
}

void SectionReader::leave() {
    place_ = saved_.back();
    saved_.pop_back();
}

}  // namespace laneshift
