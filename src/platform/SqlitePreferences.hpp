#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Preferences.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace laneshift {

// The store on disk: one SQLite table, each write its own committed transaction.
class SqlitePreferences final : public Preferences {
public:
    // The outcome of an open: a SQLite result code (0 when fine) and what went wrong.
    struct Status {
        int code = 0;
        std::string message;
    };

    // Opens or creates the store and loads every value; nullptr with `status` set when the file
    // is unusable. Leaves the file untouched on failure so that it can be moved aside intact.
    static std::unique_ptr<SqlitePreferences> open(const std::string& path, Log& log,
                                                   Status& status);

    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

protected:
    void persist(std::string_view key, std::int32_t value) override;
    void persistDeleteAll() override;

private:
    explicit SqlitePreferences(Log& log) : log_(log) {}

    Status start();
    Status quickCheck();
    Status load();
    Status failure() const;
    void warnUnsaved(const std::string& what);

    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace laneshift
