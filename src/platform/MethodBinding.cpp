#include "platform/MethodBinding.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

bool MethodBinding::invoke(Engine& engine) const {
    Component* target = engine.component(component);
    if (!target || !method) return false;
    method->call(*target, argument);
    return true;
}

}  // namespace laneshift
