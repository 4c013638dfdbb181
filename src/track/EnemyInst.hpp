#pragma once

#include "track/Spawner.hpp"

namespace laneshift {

// The base map's spawner: a first stretch of obstacles at creation, then obstacles, coins and
// multipliers far ahead for the whole run; additional obstacles may stand in for an obstacle from
// 10 s on (on the Jurassic map from the start), and late obstacles follow from 25 s on scene
// index 5 and above.
class EnemyInst : public Spawner<EnemyInst> {
public:
    std::vector<Object*> enemies;            // obstacle templates; the first one fills
    std::vector<Object*> coins;              // coin templates
    std::vector<Object*> newEnemies;         // the late stream's templates
    std::vector<Object*> additionalEnemies;  // may stand in for an obstacle once enabled
    Object* x2 = nullptr;                    // the multiplier pickup
    int instPos = 100;                       // z of obstacles; the rest go 12 short of it
    float min = 0.5f, mid = 1.84f, max = 3.2f;
    float minCoin = 0, maxCoin = 0, midCoin = 0;
    FIELDS(EnemyInst, enemies, coins, newEnemies, additionalEnemies, x2, instPos, min, mid, max,
           minCoin, maxCoin, midCoin)
    METHODS(EnemyInst, startNewEnemies, startAdditionalEnemies)

    void onCreate() override;
    // 25 s after creation: the late stream, from scene index 5 on.
    void startNewEnemies();
    // 10 s after creation: additional obstacles may stand in from now on.
    void startAdditionalEnemies() { instNewEnemies = true; }

private:
    friend class Spawner<EnemyInst>;
    static constexpr int coinGap = 12;

    bool instNewEnemies = false;
    float pauseTime = 0.7f;

    bool fillAt(float z);
    Routine enemyInst();
    bool placeEnemy();
    bool placeOnLane(int index, float x);
    bool placeOwnOrAdditional(int index);
    bool additionalOpen() const;
    bool placeAdditional();
    Routine newEnemiesIns();
    bool placeNewEnemy();
};

}  // namespace laneshift
