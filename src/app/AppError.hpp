#pragma once

#include <stdexcept>

namespace laneshift {

// A mistake in what the executable was given (a flag, a file, an input line): the message is
// printed as it stands and the process exits non-zero.
class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace laneshift
