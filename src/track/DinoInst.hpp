#pragma once

#include "track/Spawner.hpp"

namespace laneshift {

// The Jurassic map's obstacle spawner: one obstacle every 2 s from creation, the first two
// templates on a drawn lane 10 beyond instPos, the others where they stand. No fill, no coins,
// no multipliers.
class DinoInst : public Spawner<DinoInst> {
public:
    std::vector<Object*> enemies;  // obstacle templates; low indices come up most
    int instPos = 100;             // z of in-place templates; lane obstacles go 10 beyond
    float min = 0.5f, mid = 1.84f, max = 3.2f;
    FIELDS(DinoInst, enemies, instPos, min, mid, max)

    void onCreate() override { start(enemyInst()); }

private:
    float pauseTime = 2;

    Routine enemyInst();
    bool placeEnemy();
};

}  // namespace laneshift
