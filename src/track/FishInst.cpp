/*
 * Fills the opening stretch with copies of template 0 at drawn depths, then runs obstacles, coins
 * and multipliers as separate routines. In the obstacle routine, index 0 or 1 gets a drawn lane
 * and depth, while a higher one is copied in place.
 */
#include "track/FishInst.hpp"

namespace laneshift {

void FishInst::onCreate() {
    fill();
    start(enemyInst());
    start(coinInst());
    start(x2Inst());
}

bool FishInst::fillAt(float z) {
    const float x = lane();
    const float y = depth();
    Object* first = templateAt(enemies, 0, "enemies", "the fill");
    if (!first) return false;
    first->copy({x, y, z}, first->rotation());
    return true;
}

Routine FishInst::enemyInst() {
    while (placeEnemy()) co_await wait(pauseTime);
}

bool FishInst::placeEnemy() {
    const int a = biasedPick(count(enemies));
    // Drawn for in-place obstacles too, which ignore it.
    const float x = lane();
    if (a <= 1) {
        const float y = depth();
        Object* fish = templateAt(enemies, a, "enemies", "enemyInst");
        if (!fish) return false;
        fish->copy({x, y, static_cast<float>(instPos)}, fish->rotation());
        return true;
    }
    Object* obstacle = templateAt(enemies, a, "enemies", "enemyInst");
    if (!obstacle) return false;
    copyInPlace(*obstacle, static_cast<float>(instPos));
    return true;
}

}  // namespace laneshift
