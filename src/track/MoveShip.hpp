#pragma once

#include "track/ObstacleMover.hpp"

namespace laneshift {

// The twin of MoveEnemy for ships: it steps along the ship's own forward axis, so only the
// ship's rotation turns it toward the cube.
class MoveShip : public ObstacleMover {
public:
    static float speed;  // step factor of every MoveShip, for the life of the process
    FIELDS(MoveShip)

    MoveShip() : ObstacleMover(speed, {0, 0, 1}) {}
    void onContact(Object& other) override;

protected:
    bool passed() const override { return passedByName(); }
};

}  // namespace laneshift
