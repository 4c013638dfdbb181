#include "platform/FieldCodec.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Material.hpp"
#include "platform/Object.hpp"

namespace laneshift {

Json floatJson(float value) {
    // std::to_chars's shortest text for the float, read back as a double, prints the same way;
    // the browser build's library has no to_chars for floats, so this is the same rule by hand:
    // the fewest digits that read back as the float, except that a whole number written out in
    // full (no longer than its exponent form) keeps its exact digits.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    int digits = 1;
    for (;; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        if (digits == 9 || std::strtof(buffer, nullptr) == value) break;
    }
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    const int exponentForm = digits + (digits > 1 ? 1 : 0) + 4;  // "d.ddde+XX"
    if (std::trunc(value) == value && exponent >= 0 && exponent + 1 <= exponentForm)
        return static_cast<double>(value);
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
