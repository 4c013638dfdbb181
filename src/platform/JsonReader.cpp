/*
 * Parses JSON text with nlohmann's callback parser while a tracker follows its events, so that a
 * mistake found midway can name its path. The nesting limit is checked inside the callback, before
 * the parser goes deeper, and its JsonReadError passes both catch clauses because it is no
 * nlohmann exception. Syntax errors carry a byte offset and an empty path instead.
 */
#include "platform/JsonReader.hpp"

#include <vector>

namespace laneshift {

namespace {

// nlohmann's text after its "[json.exception...] " tag.
std::string withoutTag(const std::string& what) {
    const auto tagEnd = what.find("] ");
    return tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
}

// Follows the parser's events to know the JSON path of the value being read.
class PathTracker {
public:
    // Returning true keeps the parsed value; false would make the parser discard it.
    template <class J>
    bool operator()(int, typename J::parse_event_t event, J& parsed) {
        using Event = typename J::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // 64 containers may be open at once; the 65th throws, with the path of that
                // container.
                if (frames_.size() >= JsonReader::kMaxDepth)
                    throw JsonReadError{path(), "nesting no deeper than " +
                                                    std::to_string(JsonReader::kMaxDepth) +
                                                    " levels"};
                frames_.push_back({event == Event::array_start, 0, {}});
                break;
            case Event::key:
                frames_.back().key = parsed.template get<std::string>();
                break;
            case Event::object_end:
            case Event::array_end:
                // The closed container is itself an element of its parent, so it is popped before
                // counting: in [[1,2],3] the outer index becomes 1 and 3 is read at /1.
                frames_.pop_back();
                countElement();
                break;
            case Event::value:
                countElement();
                break;
        }
        return true;
    }

    // The path of the value being read now.
    std::string path() const {
        std::string out;
        // While the 6 of {"a":[5,6]} is read, this gives "/a/1".
        for (const Frame& frame : frames_)
            out += "/" + (frame.isArray ? std::to_string(frame.index) : frame.key);
        return out;
    }

private:
    void countElement() {
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    }

    struct Frame {
        bool isArray;
        std::size_t index;
        std::string key;
    };
    std::vector<Frame> frames_;
};

}  // namespace

template <class J>
J JsonReader::parse(const std::string& text) {
    PathTracker tracker;
    try {
        // The last two arguments make the parser throw on errors and skip comments.
        return J::parse(
            text,
            [&tracker](int depth, typename J::parse_event_t event, J& parsed) {
                return tracker(depth, event, parsed);
            },
            true, true);
    } catch (const typename J::parse_error& error) {
        // Caught before its base class below, which would otherwise take it.
        throw JsonReadError{"", withoutTag(error.what()), error.byte};
    } catch (const typename J::exception& error) {
        // The lexer's only other mistake: a number beyond a double's range.
        throw JsonReadError{tracker.path(),
                            "a number within range, but " + withoutTag(error.what())};
    }
}

// The template's body is visible only here, so these are the types callers can link against.
template Json JsonReader::parse<Json>(const std::string&);
template nlohmann::ordered_json JsonReader::parse<nlohmann::ordered_json>(const std::string&);

}  // namespace laneshift
