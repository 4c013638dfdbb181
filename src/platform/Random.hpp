#pragma once

#include <cstdint>
#include <random>

namespace laneshift {

// The game's random numbers. The mapping from the generator is our own, so a seed gives the same
// draws on every standard library.
class Random {
public:
    explicit Random(std::uint32_t seed = 0) : engine_(seed) {}

    void seed(std::uint32_t seed) { engine_.seed(seed); }
    // An integer in [min, max): max itself is never drawn; min when max <= min.
    int range(int min, int max);
    // A float in [min, max]: both bounds can be drawn.
    float range(float min, float max);
    // Maps one draw of the generator onto [0, 1], both ends included.
    static double unit(std::uint32_t draw) {
        return static_cast<double>(draw) / static_cast<double>(std::mt19937::max());
    }

private:
    std::mt19937 engine_;
};

}  // namespace laneshift
