#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Preferences.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace laneshift {

// The store on disk: one SQLite table, each write its own committed transaction. A write that
// cannot be committed (another process holds the lock, the disk is full) stays pending in memory
// and goes with the next write, or at the latest when the store closes; the frame never waits.
class SqlitePreferences final : public Preferences {
public:
    // The outcome of an open: a SQLite result code (0 when fine) and what went wrong.
    struct Status {
        int code = 0;
        std::string message;
    };
    enum class Access { Write, Read };

    // Opens (creating it for writing) the store and loads every value; nullptr with `status` set
    // when the file is unusable. Leaves the file untouched on failure so that it can be moved
    // aside intact. `vfs` names a SQLite file layer (nullptr: the system's).
    static std::unique_ptr<SqlitePreferences> open(const std::string& path, Access access,
                                                   const char* vfs, Log& log, Status& status);

    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    // The stored entries that are not a text key with a 32-bit integer, as "key = value"; they
    // were left out of the cache.
    const std::vector<std::string>& oddEntries() const { return odd_; }

protected:
    void persist(std::string_view key, std::int32_t value) override;
    void persistDeleteAll() override;

private:
    SqlitePreferences(std::string path, Access access, Log& log);

    Status start();
    Status startReadOnly();
    Status quickCheck();
    Status load();
    Status failure() const;
    void flush();
    Status commitWithRoom();
    Status commitPending();
    Status writePending();
    bool exec(const char* sql);
    void trace(std::string_view step) const;

    std::string path_;
    Access access_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::vector<std::string> odd_;
    // Changes not yet committed, in the order they must reach the file.
    bool deletePending_ = false;
    Map pending_;
    bool warned_ = false;
    bool trace_ = false;
};

}  // namespace laneshift
