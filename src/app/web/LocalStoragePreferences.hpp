#pragma once

#include <memory>

#include "platform/Preferences.hpp"

namespace laneshift {

class Log;

// The page's store: the browser's local storage, one entry per key under "laneshift/". Local
// storage writes synchronously, so a write is committed when the call returns and survives a
// reload and a closed tab. A browser that refuses it (private mode, a full quota, storage turned
// off) gives the page's notice and keeps this visit's values in memory; the game goes on.
class LocalStoragePreferences final : public Preferences {
public:
    // The store with every value the browser kept; an in-memory one, with the notice shown and
    // an engine warning on `log`, when the browser refuses local storage.
    static std::unique_ptr<Preferences> open(Log& log);

protected:
    void persist(std::string_view key, std::int32_t value) override;
    void persistDeleteAll() override;

private:
    explicit LocalStoragePreferences(Log& log) : log_(&log) {}
    void load();
    void refused(const char* what);

    Log* log_;
    bool refusedOnce_ = false;
};

// Shows the page's notice above the game (index.html's #notice), with `text`.
void showPageNotice(const char* text);

}  // namespace laneshift
