#include "platform/Preferences.hpp"

namespace laneshift {

std::int32_t Preferences::getInt(std::string_view key, std::int32_t fallback) const {
    const auto found = cache_.find(key);
    return found == cache_.end() ? fallback : found->second;
}

void Preferences::setInt(std::string_view key, std::int32_t value) {
    // find first: an overwrite, the common case, needs no key allocation.
    if (const auto found = cache_.find(key); found != cache_.end()) {
        found->second = value;
    } else {
        cache_.emplace(key, value);
    }
    persist(key, value);
}

void Preferences::deleteAll() {
    cache_.clear();
    persistDeleteAll();
}

}  // namespace laneshift
