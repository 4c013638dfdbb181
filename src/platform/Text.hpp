#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.hpp"
#include "platform/EnumNames.hpp"
#include "platform/Types.hpp"

namespace laneshift {

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 3> names{"left", "center", "right"};
};

// A line of text inside its object's UiRect, centred vertically, with an outline that keeps it
// readable on any background (none while its alpha is 0).
class Text final : public Component {
public:
    std::string text;
    std::int32_t fontSize = 40;  // reference pixels
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;
    Color outline{0, 0, 0, 0};
    FIELDS(Text, text, fontSize, color, alignment, outline)
    ENGINE_COMPONENT
};

}  // namespace laneshift
