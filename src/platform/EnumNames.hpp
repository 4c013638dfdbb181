#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/FieldCodec.hpp"

namespace laneshift {

// The names scene files give an enum's values, in the enum's order: specialise with
// `static constexpr std::array<std::string_view, N> names`.
template <class E>
struct EnumNames;

// An enum field, written in scene files and the report by name.
template <class E>
requires std::is_enum_v<E> && requires { EnumNames<E>::names; }
struct FieldCodec<E> {
    static constexpr bool isReference = false;
    static void read(E& value, const Json& json, FieldReader& reader) {
        const auto& names = EnumNames<E>::names;
        if (json.is_string()) {
            auto it = std::find(names.begin(), names.end(), json.get<std::string>());
            if (it != names.end()) return void(value = static_cast<E>(it - names.begin()));
        }
        std::string expected = "one of";
        for (std::size_t i = 0; i < names.size(); ++i)
            expected.append(i ? ", \"" : " \"").append(names[i]).append("\"");
        reader.fail(expected + ", not " + json.dump());
    }
    static Json write(const E& value, FieldWriter&) {
        return std::string(EnumNames<E>::names[static_cast<std::size_t>(value)]);
    }
};

}  // namespace laneshift
