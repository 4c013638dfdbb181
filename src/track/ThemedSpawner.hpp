#pragma once

#include "track/Spawner.hpp"

namespace laneshift {

// The fields the themed maps' spawners share (EnemyInstDesert, VillageInst, FishInst,
// EnemySpaceInst): like the base map's, without the late and additional streams, and with coins
// 10 short of instPos.
template <class Inst>
class ThemedSpawner : public Spawner<Inst> {
public:
    std::vector<Object*> enemies;  // obstacle templates
    std::vector<Object*> coins;    // coin templates
    Object* x2 = nullptr;          // the multiplier pickup
    int instPos = 100;             // z of obstacles; coins 10 short of it, multipliers 12
    float min = 0.5f, mid = 1.84f, max = 3.2f;
    float minCoin = 0, maxCoin = 0, midCoin = 0;

private:
    friend class Spawner<Inst>;
    static constexpr int coinGap = 10;
};

}  // namespace laneshift
