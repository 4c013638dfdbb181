#pragma once

#include <filesystem>
#include <fstream>

#include "app/InputEvent.hpp"

namespace laneshift {

// Writes every event a run receives as a line of an input file, in the order applied, so that
// playing the recording with --input replays the run.
class InputRecorder {
public:
    // Creates the file; throws AppError when it cannot be written.
    explicit InputRecorder(const std::filesystem::path& file);

    void write(const InputEvent& event);
    // Flushes the file; throws AppError when writing failed.
    void finish();

private:
    std::filesystem::path file_;
    std::ofstream out_;
};

}  // namespace laneshift
