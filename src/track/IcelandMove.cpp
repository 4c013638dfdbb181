/*
 * Gives the scroller a step of 0.2 and no gap, so a passed piece does not reappear.
 */
#include "track/IcelandMove.hpp"

namespace laneshift {

void IcelandMove::step() { stepTowards(static_cast<float>(instPos), speed * 0.2f); }

std::optional<float> IcelandMove::gap() const { return std::nullopt; }

}  // namespace laneshift
