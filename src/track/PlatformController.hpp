#pragma once

#include "platform/Component.hpp"

namespace laneshift {

// On platform and sea pieces: removes the obstacles and multiplier pickups that the spawners
// placed overlapping the piece, sparing the platforms' own parts.
class PlatformController : public Component {
public:
    FIELDS(PlatformController)

    void onContact(Object& other) override;
    void onTriggerEnter(Object& other) override;

private:
    bool isCandidate(const Object& other) const;
    bool isPlatformPart(const Object& other) const;
};

}  // namespace laneshift
