/*
 * Rebuilds the cached text and remembers which number it shows.
 */
#include "platform/NumberText.hpp"

namespace laneshift {

void NumberText::make(std::int32_t number) {
    number_ = number;
    text_ = prefix_ + std::to_string(number);
}

}  // namespace laneshift
