/*
 * Sets a step of 0.2, a threshold of -10 and no gap to re-create at.
 */
#include "track/MoveDecor.hpp"

namespace laneshift {

void MoveDecor::step() { stepBack(1.0f / 5); }

float MoveDecor::threshold() const { return -10; }

std::optional<float> MoveDecor::gap() const { return std::nullopt; }

}  // namespace laneshift
