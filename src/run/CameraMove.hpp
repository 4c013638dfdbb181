#pragma once

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "run/MovePlayer.hpp"

namespace laneshift {

// The run's camera: keeps its starting height offset from the cube, follows lane changes, and
// goes back to its starting height while the cube is in a jump.
class CameraMove : public Component {
public:
    Object* player = nullptr;
    MovePlayer* pl = nullptr;  // the controller on `player`, looked up at creation
    float yOffset = 0;         // camera height minus cube height at creation
    float startPosY = 0;       // camera height at creation
    FIELDS(CameraMove, player, pl, yOffset, startPosY)
    RUNTIME_FIELDS(pl, yOffset, startPosY)

    void onCreate() override;
    void onFrame() override;
};

}  // namespace laneshift
