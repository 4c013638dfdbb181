#pragma once

#include <string_view>

namespace laneshift {

// Whether `name` holds `fragment`, case-sensitively: the track tells its pieces apart by parts
// of their names ("latform", "sea").
inline bool contains(std::string_view name, std::string_view fragment) {
    return name.find(fragment) != std::string_view::npos;
}

}  // namespace laneshift
