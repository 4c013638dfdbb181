/*
 * Joins the box to the physics world on enable, removes it on disable.
 */
#include "platform/BoxCollider.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

void BoxCollider::onEnable() { engine().physics().attach(*this); }

void BoxCollider::onDisable() { engine().physics().detach(*this); }

}  // namespace laneshift
