#pragma once

#include "platform/Component.hpp"

namespace laneshift {

// On coins: removes what enters the coin (except the cube and platform pieces, and nothing on
// the roof and islands maps), and removes the coin itself when a platform piece reaches it.
class CleanCoin : public Component {
public:
    FIELDS(CleanCoin)

    void onTriggerEnter(Object& other) override;
};

}  // namespace laneshift
