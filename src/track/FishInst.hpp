#pragma once

#include "track/ThemedSpawner.hpp"

namespace laneshift {

// The aquarium map's spawner: fish at random depths on the drawn lanes, other obstacles where
// their templates stand, every 0.7 s, with coins and multipliers. Low template indices come up
// most.
class FishInst : public ThemedSpawner<FishInst> {
public:
    FIELDS(FishInst, enemies, coins, x2, instPos, min, mid, max, minCoin, maxCoin, midCoin)

    void onCreate() override;

private:
    friend class Spawner<FishInst>;

    float pauseTime = 0.7f;

    bool fillAt(float z);
    Routine enemyInst();
    bool placeEnemy();
    float depth() { return random().range(-1.89f, 0.0f); }
};

}  // namespace laneshift
