/*
 * Loads the scene whose build index the field holds.
 */
#include "menus/SceneLink.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

void SceneLink::open() { engine().scenes().load(index); }

}  // namespace laneshift
