#pragma once

#include "track/ThemedSpawner.hpp"

namespace laneshift {

// The space map's spawner: obstacles on the drawn lanes at small random heights, template 7
// where it stands or mirrored across x = 0, with a gap that starts at 2 s and shrinks by 0.045 s
// an obstacle down to 0.785 s; coins and multipliers as on the other themed maps.
class EnemySpaceInst : public ThemedSpawner<EnemySpaceInst> {
public:
    FIELDS(EnemySpaceInst, enemies, coins, x2, instPos, min, mid, max, minCoin, maxCoin, midCoin)

    void onCreate() override;

private:
    friend class Spawner<EnemySpaceInst>;

    float pauseTime = 2;

    bool fillAt(float z);
    Routine enemyInst();
    bool placeEnemy();
    bool placeMirrored(int index);
    void shortenPause();
    float height() { return random().range(0.0f, 0.5f); }
};

}  // namespace laneshift
