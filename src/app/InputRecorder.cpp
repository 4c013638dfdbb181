/*
 * Writes go unchecked one by one: a failed one leaves the stream in an error state, which `finish`
 * turns into an AppError, so callers must end with it.
 */
#include "app/InputRecorder.hpp"

#include "app/AppError.hpp"

namespace laneshift {

InputRecorder::InputRecorder(const std::filesystem::path& file)
    : file_(file), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_) throw AppError("cannot write the recording " + file.string());
}

void InputRecorder::write(const InputEvent& event) { out_ << event.json.dump() << '\n'; }

void InputRecorder::finish() {
    out_.flush();
    if (!out_) throw AppError("writing the recording " + file_.string() + " failed");
}

}  // namespace laneshift
