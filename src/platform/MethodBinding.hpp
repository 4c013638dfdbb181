#pragma once

#include "platform/ClassInfo.hpp"
#include "platform/Handle.hpp"

namespace laneshift {

class Engine;

// A public method of one component with its argument, as a button or an input binding calls it.
// The component is held by handle: a binding whose component is gone calls nothing.
struct MethodBinding {
    Handle component;
    const MethodInfo* method = nullptr;
    int argument = 0;

    // Calls the method; false when the component is gone.
    bool invoke(Engine& engine) const;
};

}  // namespace laneshift
