#pragma once

#include <string>

#include "platform/FieldCodec.hpp"

namespace laneshift {

// A mistake in JSON text: the JSON path where it was met and what is wrong there.
struct JsonReadError {
    std::string jsonPath;  // "" for the root
    std::string what;
    std::size_t byte = 0;  // for a syntax error, the offset where it was met (from 1)
};

// Reads JSON text (comments allowed) with a limit on nesting, so that no later walk of the value
// can run out of stack. Every mistake, syntax, a number beyond a double's range or nesting past
// the limit, is a JsonReadError with the JSON path it was met at.
class JsonReader {
public:
    static constexpr int kMaxDepth = 64;

    template <class J = Json>
    static J parse(const std::string& text);
};

}  // namespace laneshift
