#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "app/InputEvent.hpp"

namespace laneshift {

// An input file: JSON Lines, one event per line (blank lines ignored), played in frame order,
// events of one frame in file order.
class InputScript {
public:
    InputScript() = default;
    // Reads and checks every line; throws AppError naming the file, the line and what is wrong
    // (also for a call of a class or method that does not exist).
    static InputScript read(const std::filesystem::path& file);
    // The same from the file's text; `file` names it in messages.
    static InputScript parse(const std::string& text, const std::filesystem::path& file);

    // The events of `frame`; frames are asked for in increasing order.
    std::span<const InputEvent> due(std::int64_t frame);

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace laneshift
