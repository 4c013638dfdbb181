#pragma once

#include "platform/Component.hpp"
#include "platform/EnumNames.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// How an image is cut by its fill amount: not at all, from the left, from the bottom, or
// clockwise from the top.
enum class FillMethod { None, Horizontal, Vertical, Radial };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 4> names{"none", "horizontal", "vertical",
                                                           "radial"};
};

// A filled rectangle in 8-bit colour inside its object's UiRect, optionally cut to a fraction.
class Image final : public Component {
public:
    Color32 color;
    float fillAmount = 1.0f;  // 0-1 of the rectangle shown, by the fill method
    FillMethod fillMethod = FillMethod::None;
    FIELDS(Image, color, fillAmount, fillMethod)
    ENGINE_COMPONENT
};

}  // namespace laneshift
