#pragma once

#include "track/EnemyInstDesert.hpp"

namespace laneshift {

// The village map's spawner: the desert map's, with its fields in the village scene's order.
class VillageInst : public EnemyInstDesert {
public:
    FIELDS(VillageInst, enemies, coins, instPos, min, mid, max, minCoin, maxCoin, midCoin, x2)
};

}  // namespace laneshift
