#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/SceneParser.hpp"

namespace laneshift {

// Parses scene text, or takes the last description it parsed again when the text, its name and
// every piece it included are the same bytes as then (each piece is read again to compare). A
// description is never changed once parsed, so scenes may share one. The load thread and the
// main thread may call it at once.
class ParseReuse {
public:
    explicit ParseReuse(const SceneParser& parser) : parser_(parser) {}

    // The description of `text`; throws SceneError as the parser does.
    std::shared_ptr<const SceneDesc> parse(std::string text, const std::string& name);

private:
    struct Last {
        std::string text;
        std::string name;
        std::shared_ptr<const SceneDesc> desc;
    };
    bool piecesUnchanged(const SceneDesc& desc) const;

    const SceneParser& parser_;
    std::mutex mutex_;
    std::shared_ptr<const Last> last_;
};

}  // namespace laneshift
