/*
 * Gathers class-wide values registered during static initialization into one name-sorted list,
 * through which they can all be reset together.
 */
#include "platform/Statics.hpp"

#include <algorithm>

namespace laneshift {

namespace {
std::vector<StaticInfo>& registry() {
    // Built on first call, so registering works whichever source file initializes first.
    static std::vector<StaticInfo> statics;
    return statics;
}
}  // namespace

const std::vector<StaticInfo>& allStatics() { return registry(); }

bool registerStatics(std::vector<StaticInfo> statics) {
    auto& all = registry();
    for (auto& s : statics) all.push_back(std::move(s));
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return true;
}

void resetStatics() {
    for (const StaticInfo& s : registry()) s.reset();
}

}  // namespace laneshift
