#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace laneshift {

class Log;

// The persistent key-value store of 32-bit integers. Reads are lookups in an in-memory cache;
// each write reaches the backend before the call returns.
class Preferences {
public:
    using Map = std::map<std::string, std::int32_t, std::less<>>;

    Preferences();
    virtual ~Preferences() = default;

    // The stored value, or 0 when the key was never written.
    std::int32_t getInt(std::string_view key) const { return getInt(key, 0); }
    // The stored value, or `fallback` when the key was never written.
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
    // Stores the value; committed before the call returns.
    void setInt(std::string_view key, std::int32_t value);
    // Removes every key; all read 0 afterwards.
    void deleteAll();

    // Every key and value, in key order (for the report).
    const Map& all() const { return cache_; }
    // Moves on with every change to the values, to a number no store of this process has had:
    // while it stays the same, so does every value read under it.
    std::uint64_t version() const { return version_; }

protected:
    Map cache_;

    // For a backend that filled the cache itself.
    void changed();

    // Backend hooks: called after the cache changed. Failures are the backend's to report.
    virtual void persist(std::string_view key, std::int32_t value) = 0;
    virtual void persistDeleteAll() = 0;

private:
    std::uint64_t version_;
};

// One key's value, read again only once the store has changed: for what reads it every frame.
class PreferenceRead {
public:
    std::int32_t get(const Preferences& prefs, std::string_view key) {
        if (version_ != prefs.version() || key_ != key) read(prefs, key);
        return value_;
    }

private:
    std::uint64_t version_ = 0;  // no store's
    std::string key_;
    std::int32_t value_ = 0;

    void read(const Preferences& prefs, std::string_view key);
};

// A store that lives only as long as the process: tests and headless runs.
class MemoryPreferences final : public Preferences {
protected:
    void persist(std::string_view, std::int32_t) override {}
    void persistDeleteAll() override {}
};

// Opens the SQLite store at `path`. Only a damaged file is moved aside (never deleted), and a
// fresh store started; one that can be read but not written (a full disk, an I/O error, a
// read-only folder) is read; anything else, or a path that is not a regular file, gives an
// in-memory store. Every such case is an engine warning on `log`; nothing throws. `vfs` names the
// SQLite file layer, so that tests can make the disk fail (nullptr: the system's).
std::unique_ptr<Preferences> openSqlitePreferences(const std::string& path, Log& log,
                                                   const char* vfs = nullptr);

// The default store file: $XDG_DATA_HOME/laneshift/prefs.sqlite3 (~/.local/share when unset).
std::string defaultPreferencesPath();

}  // namespace laneshift
