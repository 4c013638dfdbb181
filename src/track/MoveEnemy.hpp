#pragma once

#include "track/ObstacleMover.hpp"

namespace laneshift {

// Carries obstacles, platform pieces and sea pieces toward the cube along their own backward
// axis; a platform piece that touches one destroys it.
class MoveEnemy : public ObstacleMover {
public:
    static float speed;  // step factor of every MoveEnemy, for the life of the process
    FIELDS(MoveEnemy)

    MoveEnemy() : ObstacleMover(speed, {0, 0, -1}) {}
    void onContact(Object& other) override;

protected:
    bool passed() const override { return passedByName(); }
};

}  // namespace laneshift
