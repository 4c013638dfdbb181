#pragma once

#include "platform/Component.hpp"

namespace laneshift {

// On billboards: removes whatever touches or enters the billboard except the cube and the
// ground, whatever the letter case of their names.
class BillboardController : public Component {
public:
    FIELDS(BillboardController)

    void onContact(Object& other) override;
    void onTriggerEnter(Object& other) override;

private:
    void clear(Object& other);
};

}  // namespace laneshift
