/*
 * Answers reads from the cache; a write updates the cache, then the version, then the backend, so
 * a PreferenceRead can tell when to look again.
 */
#include "platform/Preferences.hpp"

#include <atomic>

namespace laneshift {

namespace {

std::uint64_t nextVersion() {
    // One counter serves all stores and first hands out 1, so the 0 in a fresh PreferenceRead
    // matches none.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

Preferences::Preferences() : version_(nextVersion()) {}

void Preferences::changed() { version_ = nextVersion(); }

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
    changed();
    persist(key, value);
}

void Preferences::deleteAll() {
    cache_.clear();
    changed();
    persistDeleteAll();
}

void PreferenceRead::read(const Preferences& prefs, std::string_view key) {
    version_ = prefs.version();
    key_ = key;
    // A missing key is kept as 0 too, until the version moves.
    value_ = prefs.getInt(key);
}

}  // namespace laneshift
