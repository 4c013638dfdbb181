/*
 * Fills the opening stretch, then starts one routine each for obstacles, coins and multipliers.
 * The fill and the obstacle routine choose alike, with a uniform template index and a drawn lane,
 * and differ in the z they use.
 */
#include "track/EnemyInstDesert.hpp"

namespace laneshift {

void EnemyInstDesert::onCreate() {
    fill();
    start(enemyInst());
    start(coinInst());
    start(x2Inst());
}

bool EnemyInstDesert::fillAt(float z) {
    const int t = random().range(0, count(enemies));
    const float x = lane();
    Object* obstacle = templateAt(enemies, t, "enemies", "the fill");
    if (!obstacle) return false;
    copyOnLane(*obstacle, x, z);
    return true;
}

Routine EnemyInstDesert::enemyInst() {
    while (placeEnemy()) co_await wait(pauseTime);
}

bool EnemyInstDesert::placeEnemy() {
    const int a = random().range(0, count(enemies));
    const float x = lane();
    Object* obstacle = templateAt(enemies, a, "enemies", "enemyInst");
    // False ends enemyInst, which is started once, at creation.
    if (!obstacle) return false;
    copyOnLane(*obstacle, x, static_cast<float>(instPos));
    return true;
}

}  // namespace laneshift
