#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Preferences.hpp"

namespace laneshift {

class Material;

// Wears the chosen skin: its object's mesh takes the chosen skin's material every frame, and the
// object turns slowly about its own vertical axis.
class ShopCube : public Component {
public:
    std::vector<Material*> skin;  // one material per skin 0-5
    FIELDS(ShopCube, skin)

    void onFrame() override;

private:
    PreferenceRead current_;
};

}  // namespace laneshift
