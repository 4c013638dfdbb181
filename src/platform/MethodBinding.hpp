#pragma once

#include "platform/ClassInfo.hpp"
#include "platform/Handle.hpp"

namespace laneshift {

class Engine;

// The argument a scene file gives a bound method: none, an integer or a boolean.
struct MethodArgument {
    ArgKind kind = ArgKind::None;
    int value = 0;  // a boolean as 0 or 1
};

template <>
struct FieldCodec<MethodArgument> {
    static constexpr bool isReference = false;
    static void read(MethodArgument& value, const Json& json, FieldReader& reader);
    static Json write(const MethodArgument& value, FieldWriter&);
};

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
