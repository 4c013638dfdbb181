/*
 * Turns raw 32-bit draws into bounded numbers, by remainder for integers and by scaling for
 * floats.
 */
#include "platform/Random.hpp"

namespace laneshift {

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // For a span of 10 the limit is 4294967290: the six draws from there up would favour 0 to 5.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do draw = engine_();
    while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::range(float min, float max) {
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit(engine_()));
}

}  // namespace laneshift
