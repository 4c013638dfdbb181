#include "platform/FieldCodec.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/Material.hpp"
#include "platform/Object.hpp"

namespace laneshift {

Json floatJson(float value) {
    // The shortest text for the float, read back as a double, prints the same way. Digits are
    // added until the text reads back as the float (9 always do): the browser build's library
    // has no to_chars for floats, and printf rounds correctly on both.
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return std::strtod(buffer, nullptr);
}

Component* findComponent(const Object* object, bool (*matches)(const Component*)) {
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

void FieldCodec<Color32>::read(Color32& value, const Json& json, FieldReader& reader) {
    const char* expected = "an array of 4 integers from 0 to 255";
    if (!json.is_array() || json.size() != 4) reader.fail(expected);
    std::uint8_t channels[4];
    for (int i = 0; i < 4; ++i) {
        if (!json[i].is_number_integer()) reader.fail(expected);
        const auto v = json[i].get<std::int64_t>();
        if (v < 0 || v > 255) reader.fail(expected);
        channels[i] = static_cast<std::uint8_t>(v);
    }
    value = {channels[0], channels[1], channels[2], channels[3]};
}

Json FieldCodec<Material*>::write(Material* const& value, FieldWriter&) {
    return value ? Json(value->name()) : Json(nullptr);
}

}  // namespace laneshift
