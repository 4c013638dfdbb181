#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"

namespace laneshift {

// No rotation: the identity.
inline const Quat kNoRotation{1, 0, 0, 0};

// Warns that `routine` of `spawner` stops: `field` ("enemies[3]", "x2") holds no template to
// copy, the array being too short or the reference empty.
void warnNoTemplate(const Component& spawner, const std::string& field, std::string_view routine);

// What the spawners share: the fill at creation, the lane draw, the biased pick, the template
// look-up that ends a routine instead of reaching past an array, and the coin and multiplier
// routines. Each spawner (`Inst`) declares its own fields in its own order; this reads the ones
// it needs by name.
template <class Inst>
class Spawner : public Component {
protected:
    Inst& self() { return static_cast<Inst&>(*this); }
    int sceneIndex() const { return engine().scenes().index(); }
    static int count(const std::vector<Object*>& templates) {
        return static_cast<int>(templates.size());
    }

    // A lane draw in [-1, 2): the left, middle or right obstacle lane.
    float lane() { return pick(random().range(-1, 2), self().min, self().mid, self().max); }
    // A lane draw on the coin lanes.
    float coinLane() {
        return pick(random().range(-1, 2), self().minCoin, self().midCoin, self().maxCoin);
    }
    // k in [0, count), then an index in [0, k + 1): low indices are favoured.
    int biasedPick(int templates) {
        const int k = random().range(0, templates);
        return random().range(0, k + 1);
    }

    // Template `index` of `templates`, or null, with a warning, when there is none to copy.
    Object* templateAt(const std::vector<Object*>& templates, int index, std::string_view field,
                       std::string_view routine) const {
        Object* found = index >= 0 && index < count(templates) ? templates[index] : nullptr;
        if (!found)
            warnNoTemplate(*this, std::string(field) + "[" + std::to_string(index) + "]", routine);
        return found;
    }

    // A copy at (x, the original's y, z) with no rotation.
    static void copyOnLane(Object& original, float x, float z) {
        original.copy({x, original.position().y, z}, kNoRotation);
    }
    // A copy where the original stands across and above the track, at z, with its rotation.
    static void copyInPlace(Object& original, float z) {
        const Vec3 its = original.position();
        original.copy({its.x, its.y, z}, original.rotation());
    }

    // The first stretch of track: one fillAt every 8 units from z = 20 while z < instPos - 10;
    // a fill step that finds no template ends it.
    void fill() {
        for (int z = 20; z < self().instPos - 10; z += 8)
            if (!self().fillAt(static_cast<float>(z))) return;
    }

    // A coin every 2 s from creation, on a coin lane, `Inst::coinGap` short of instPos.
    Routine coinInst() {
        while (placeCoin()) co_await wait(2);
    }
    // A multiplier every 6 s from 6 s on, at x -1.1, -0.1 or 0.9 whatever the lanes hold.
    Routine x2Inst() {
        for (;;) {
            co_await wait(6);
            if (!placeX2()) co_return;
        }
    }

private:
    static float pick(int lane, float left, float middle, float right) {
        return lane < 0 ? left : lane == 0 ? middle : right;
    }

    bool placeCoin() {
        const int c = random().range(0, count(self().coins));
        const float x = coinLane();
        Object* coin = templateAt(self().coins, c, "coins", "coinInst");
        if (!coin) return false;
        copyOnLane(*coin, x, static_cast<float>(self().instPos - Inst::coinGap));
        return true;
    }

    bool placeX2() {
        const int i = random().range(-1, 2);
        Object* x2 = self().x2;
        if (!x2) {
            warnNoTemplate(*this, "x2", "x2Inst");
            return false;
        }
        const float z = static_cast<float>(self().instPos - 12);
        x2->copy({static_cast<float>(i) - 0.1f, x2->position().y, z}, x2->rotation());
        return true;
    }
};

}  // namespace laneshift
