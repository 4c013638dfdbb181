#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/SceneDesc.hpp"

namespace laneshift {

// Reads scene files into checked descriptions: JSON with comments, includes, known component
// types and fields, required references present. Every error is a SceneError naming the file,
// the JSON path and what was expected. File names resolve against the given folders and may not
// climb out of them.
class SceneParser {
public:
    explicit SceneParser(std::vector<std::filesystem::path> folders);

    // The bytes of the file `name`, found in the first folder that has it; throws SceneError.
    std::string readFile(const std::string& name) const;
    // Parses the file `name`, found in the first folder that has it.
    SceneDesc parseFile(const std::string& name) const;
    // Parses scene text given directly (tests); `name` is used in messages and for includes.
    SceneDesc parseText(const std::string& text, const std::string& name) const;

    // The full path of `name` inside one of the folders; throws SceneError at `place` if there
    // is none or the name climbs out.
    std::filesystem::path resolve(const std::string& name, const SourcePlace& place) const;

private:
    struct Context;
    void parseObjects(const Json& list, const SourcePlace& place, const std::string& parentPath,
                      std::vector<ObjectDesc>& out, Context& context) const;
    ObjectDesc parseObject(const Json& node, const SourcePlace& place,
                           const std::string& parentPath, Context& context) const;
    ComponentDesc parseComponent(const Json& node, const SourcePlace& place) const;
    void applyAdds(const Json& adds, const SourcePlace& place,
                   std::vector<ObjectDesc>& objects) const;

    std::vector<std::filesystem::path> folders_;
};

// Parses JSON text with comments; a syntax error names the line and column.
Json parseJsonText(const std::string& text, const SourcePlace& place);

}  // namespace laneshift
