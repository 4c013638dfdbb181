#pragma once

#include "track/ObstacleMover.hpp"

namespace laneshift {

// Carries score-multiplier pickups toward the cube along their own up axis; a pickup that
// finds itself inside a platform piece switches itself off.
class MoveX2 : public ObstacleMover {
public:
    static float speed;  // step factor of every MoveX2, for the life of the process
    FIELDS(MoveX2)

    MoveX2() : ObstacleMover(speed, {0, 1, 0}) {}
    void onTriggerEnter(Object& other) override;

protected:
    bool passed() const override;
};

}  // namespace laneshift
