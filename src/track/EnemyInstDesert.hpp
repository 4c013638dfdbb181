#pragma once

#include "track/ThemedSpawner.hpp"

namespace laneshift {

// The desert map's spawner: a first stretch of obstacles at creation, then an obstacle on a
// drawn lane every 0.7 s, with coins and multipliers, for the whole run. Every template is
// equally likely.
class EnemyInstDesert : public ThemedSpawner<EnemyInstDesert> {
public:
    FIELDS(EnemyInstDesert, enemies, coins, x2, instPos, min, mid, max, minCoin, maxCoin, midCoin)

    void onCreate() override;

private:
    friend class Spawner<EnemyInstDesert>;

    float pauseTime = 0.7f;

    bool fillAt(float z);
    Routine enemyInst();
    bool placeEnemy();
};

}  // namespace laneshift
