/*
 * Calls a component's method through its handle and converts the argument between JSON and a
 * tagged integer. The kind is kept beside the value, so true is written back as true and not as 1.
 */
#include "platform/MethodBinding.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

bool MethodBinding::invoke(Engine& engine) const {
    Component* target = engine.component(component);
    // Also false when no method is bound.
    if (!target || !method) return false;
    method->call(*target, argument);
    return true;
}

void FieldCodec<MethodArgument>::read(MethodArgument& value, const Json& json,
                                      FieldReader& reader) {
    if (json.is_boolean()) return void(value = {ArgKind::Bool, json.get<bool>() ? 1 : 0});
    // 2.0 is refused too, since JSON parsing makes it a floating-point number.
    if (!json.is_number_integer()) reader.fail("an integer, true or false");
    FieldCodec<std::int32_t>::read(value.value, json, reader);
    value.kind = ArgKind::Int;
}

Json FieldCodec<MethodArgument>::write(const MethodArgument& value, FieldWriter&) {
    if (value.kind == ArgKind::Bool) return value.value != 0;
    if (value.kind == ArgKind::Int) return value.value;
    return nullptr;
}

}  // namespace laneshift
