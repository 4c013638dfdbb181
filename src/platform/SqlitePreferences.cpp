/*
 * Keeps integer preferences in an SQLite file, with a cache filled at start-up and changes saved
 * as they are made. openSqlitePreferences picks the route: it looks at the files before SQLite
 * touches them, opens the store for writing, and otherwise falls back to a fresh store, a
 * read-only one or one in memory, with a warning. On a writable store a change joins the pending
 * set and flush tries to commit the whole set; a failed commit leaves it there for the next change
 * or the destructor. SQLite failures travel as a Status, not as exceptions.
 */
#include "platform/SqlitePreferences.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/Log.hpp"
#include "platform/StoreFiles.hpp"
#include "platform/WalJournal.hpp"

namespace laneshift {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "store";
// Start-up and quit may wait out another instance's write; the frame never waits.
constexpr int kOpenWaitMs = 500;
// A checkpoint every 256 pages keeps the log near 1 MiB, reused from its start each round; each
// checkpoint costs two syncs, so not much more often.
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "PRAGMA wal_autocheckpoint=256;"
    "PRAGMA journal_size_limit=1048576;"
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// The key is bound only until the statement is reset, so SQLite need not copy it.
const sqlite3_destructor_type kBindStatic = nullptr;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff gives 5, which is SQLITE_BUSY.
int primary(int code) { return code & 0xff; }

bool isBusy(int code) { return primary(code) == SQLITE_BUSY || primary(code) == SQLITE_LOCKED; }

// Only these say the file itself is bad; a full disk or a failing device says nothing about it.
bool isDamage(int code) {
    return primary(code) == SQLITE_CORRUPT || primary(code) == SQLITE_NOTADB ||
           primary(code) == SQLITE_ERROR;
}

// The reason must read as the start of a sentence, since the warning continues it after a
// semicolon.
std::unique_ptr<Preferences> inMemory(Log& log, const std::string& reason) {
    log.warn(kTag, reason + "; using an in-memory store, progress will not be kept");
    return std::make_unique<MemoryPreferences>();
}

std::optional<std::string> folderProblem(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    // A bare file name such as "prefs.sqlite3" has an empty parent path, so the current folder
    // stands in for it.
    if (folder.empty()) folder = ".";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return "cannot create the folder " + folder.string() + " (" + error.message() + ")";
    return std::nullopt;
}

// An immutable database is read without the shared index a read-only folder cannot hold.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    // The bytes are read as unsigned so that UTF-8 bytes above 0x7f do not turn negative and pass
    // for control characters. A path /data/a#1.db becomes file:/data/a%231.db?immutable=1;
    // unescaped, the # would end the path.
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            // Room for the percent sign, two hex digits and the closing null.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

bool hasContent(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    // A file that is missing or cannot be examined counts as having no content.
    return !error && size > 0;
}

std::string describe(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_NULL:
            return "NULL";
        case SQLITE_BLOB:
            return "a blob of " + std::to_string(sqlite3_column_bytes(row, column)) + " bytes";
        case SQLITE_TEXT:
            return "\"" +
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, column))) +
                   "\"";
        default:
            // Integers and floating-point values are left here, and SQLite converts both to text
            // itself.
            return reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    }
}

std::string join(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : ", ") + entry;
    return text;
}

std::optional<std::int32_t> int32Value(sqlite3_stmt* row, int column) {
    // The type is tested first because sqlite3_column_int64 would quietly convert a text or a
    // fraction. The range test then refuses 2147483648, one above the largest 32-bit value,
    // instead of letting the cast wrap it.
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(row, column);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::string path, Access access, Log& log)
    : path_(std::move(path)), access_(access), log_(log) {
    const char* trace = std::getenv("LANESHIFT_STORE_TRACE");
    // A variable that is set but empty leaves tracing off.
    trace_ = trace && trace[0];
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::open(const std::string& path, Access access,
                                                           const char* vfs, Log& log,
                                                           Status& status) {
    // The store owns the handle from the start: SQLite usually hands one back even when opening
    // fails, failure reads the message from it, and the destructor closes it on each path.
    std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(path, access, log));
    if (access == Access::Write) {
        const int code = sqlite3_open_v2(path.c_str(), &store->db_,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
        status = code == SQLITE_OK ? store->start() : store->failure();
    } else {
        // The result is not needed here, since startReadOnly checks for a null handle and then
        // runs a query, which reports an unusable one.
        sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READONLY, vfs);
        status = store->startReadOnly();
        // Without a log to replay, nothing is missed by reading the file as it lies.
        if (status.code != SQLITE_OK && !hasContent(path + "-wal")) {
            // A new object, not just a new handle, so that entries cached or set aside by the
            // first try are not carried over.
            store.reset(new SqlitePreferences(path, access, log));
            sqlite3_open_v2(immutableUri(path).c_str(), &store->db_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
            status = store->startReadOnly();
        }
    }
    if (status.code != SQLITE_OK) return nullptr;
    return store;
}

SqlitePreferences::~SqlitePreferences() {
    // A read-only store has nothing pending, because both persist methods return early for it.
    if (deletePending_ || !pending_.empty()) {
        // Frames run with no waiting at all; this last attempt may wait for another process, as
        // there is no later write to take the changes along.
        sqlite3_busy_timeout(db_, kOpenWaitMs);
        if (const Status status = commitWithRoom(); status.code != SQLITE_OK) {
            // A pending delete-all counts as one change, so with two values written after it the
            // message says 3.
            log_.warn(kTag, "cannot save " + std::to_string(pending_.size() + deletePending_) +
                                " pending changes to " + path_ + " (" + status.message +
                                "); they are lost");
        }
    }
    // The statement goes before the connection, because sqlite3_close refuses to close one that
    // still has statements.
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

SqlitePreferences::Status SqlitePreferences::start() {
    sqlite3_busy_timeout(db_, kOpenWaitMs);
    // Until the store proves sound, closing must not checkpoint a journal into the file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The check comes first: switching to WAL would already write to a damaged file.
    if (Status status = quickCheck(); status.code != SQLITE_OK) return status;
    if (sqlite3_exec(db_, kSetup, nullptr, nullptr, nullptr) != SQLITE_OK) return failure();
    if (Status status = load(); status.code != SQLITE_OK) return status;
    // Prepared after the setup, since the statement can be compiled only once the table exists.
    if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
        SQLITE_OK) {
        return failure();
    }
    // The store has loaded by now, so closing may checkpoint again, and from here on a lock is
    // reported at once instead of holding up a frame.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, 0);
    return {};
}

SqlitePreferences::Status SqlitePreferences::startReadOnly() {
    if (!db_) return failure();
    sqlite3_busy_timeout(db_, kOpenWaitMs);
    if (Status status = quickCheck(); status.code != SQLITE_OK) return status;
    sqlite3_stmt* raw = nullptr;
    // A file created empty holds no table yet: nothing to read.
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", -1, &raw,
                           nullptr) != SQLITE_OK) {
        return failure();
    }
    const Statement lookup(raw);
    const int code = sqlite3_step(raw);
    // No row means no table, which counts as success with an empty cache.
    if (code == SQLITE_DONE) return {};
    if (code != SQLITE_ROW) return failure();
    return load();
}

SqlitePreferences::Status SqlitePreferences::quickCheck() {
    sqlite3_stmt* raw = nullptr;
    // One problem is enough to condemn the file, and stops the check early.
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &raw, nullptr) != SQLITE_OK) {
        return failure();
    }
    const Statement check(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return failure();
    // The last line of the report is kept as the message. For a report of one line rfind gives
    // npos, and npos + 1 wraps to 0, so the whole text is used.
    const std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    // The report opens with a "*** in database main ***" line.
    if (verdict != "ok") return {SQLITE_CORRUPT, verdict.substr(verdict.rfind('\n') + 1)};
    return {};
}

SqlitePreferences::Status SqlitePreferences::load() {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK) {
        return failure();
    }
    const Statement select(raw);
    int code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto value = int32Value(raw, 1);
        // Read as anything else, the value would be taken for the game's and soon overwritten.
        if (sqlite3_column_type(raw, 0) != SQLITE_TEXT || !value) {
            // An odd row is noted and skipped without failing the load; openSqlitePreferences
            // looks at this list before it lets the store be written.
            odd_.push_back(describe(raw, 0) + " = " + describe(raw, 1));
            continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        // The explicit length keeps a key with an embedded null whole. It is asked for after the
        // text, so it counts the UTF-8 bytes.
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(raw, 0));
        cache_.insert_or_assign(std::string(text, size), *value);
    }
    changed();
    if (code != SQLITE_DONE) return failure();
    return {};
}

// Must follow the failing call directly, because the handle describes its most recent call.
SqlitePreferences::Status SqlitePreferences::failure() const {
    // A handle is null only when SQLite could not even allocate one.
    if (!db_) return {SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM)};
    return {sqlite3_errcode(db_), sqlite3_errmsg(db_)};
}

void SqlitePreferences::persist(std::string_view key, std::int32_t value) {
    if (access_ == Access::Read) return;
    // Each key is pending once with its newest value, so repeated changes during a lock do not
    // make the retry longer.
    if (const auto found = pending_.find(key); found != pending_.end()) {
        found->second = value;
    } else {
        pending_.emplace(key, value);
    }
    flush();
}

void SqlitePreferences::persistDeleteAll() {
    if (access_ == Access::Read) return;
    // Values waiting from before the deletion would be erased by it anyway. Whatever is pending
    // later was therefore set after the delete, which is why writePending deletes first.
    pending_.clear();
    deletePending_ = true;
    flush();
}

// One warning for a run of failed writes; the next one to succeed takes every change with it.
void SqlitePreferences::flush() {
    const Status status = commitWithRoom();
    if (status.code == SQLITE_OK) {
        warned_ = false;
        return;
    }
    // Further failures stay quiet until a success clears the flag, so a long lock does not fill
    // the log with one warning per change.
    if (warned_) return;
    warned_ = true;
    if (isBusy(status.code)) {
        log_.warn(kTag, path_ + " is locked by another process (" + status.message +
                            "); changes are kept and saved by the first write after it is free");
    } else {
        log_.warn(kTag, "cannot save to " + path_ + " (" + status.message +
                            "); changes are kept and saved by the next write that succeeds");
    }
}

// A full disk often has room for the file's own pages: the log is emptied into them and dropped,
// and the write tried once more.
SqlitePreferences::Status SqlitePreferences::commitWithRoom() {
    const Status status = commitPending();
    if (primary(status.code) != SQLITE_FULL) return status;
    // The checkpoint's own result is not examined: if it freed nothing, the second attempt reports
    // the failure.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return commitPending();
}

// Writes everything pending or nothing. The pending set is cleared only after the commit, so after
// any failure the same changes can be tried again.
SqlitePreferences::Status SqlitePreferences::commitPending() {
    trace("write");
    // One change is one statement, committed on its own; more need a transaction around them.
    const bool several = deletePending_ || pending_.size() > 1;
    // IMMEDIATE takes the write lock at the start, so a busy store is noticed before any row is
    // touched.
    if (several && !exec("BEGIN IMMEDIATE")) return failure();
    Status status = writePending();
    if (several && status.code == SQLITE_OK && !exec("COMMIT")) status = failure();
    if (status.code != SQLITE_OK) {
        // The status was captured before the rollback, whose own result would otherwise replace
        // the error on the handle.
        if (several) exec("ROLLBACK");
        return status;
    }
    // Traced before the set is cleared, because trace prints what is still in it.
    trace("committed");
    pending_.clear();
    deletePending_ = false;
    return {};
}

SqlitePreferences::Status SqlitePreferences::writePending() {
    if (deletePending_ && !exec("DELETE FROM prefs")) return failure();
    for (const auto& [key, value] : pending_) {
        sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), kBindStatic);
        sqlite3_bind_int(upsert_, 2, value);
        // The outcome is read before the reset, while the handle still describes the step.
        const Status status = sqlite3_step(upsert_) == SQLITE_DONE ? Status{} : failure();
        // The reset comes before any return, so a failed statement does not stay active and can be
        // bound again at the next attempt.
        sqlite3_reset(upsert_);
        if (status.code != SQLITE_OK) return status;
    }
    return {};
}

bool SqlitePreferences::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// For the kill test: each line is written whole, before and after the commit it names.
void SqlitePreferences::trace(std::string_view step) const {
    if (!trace_) return;
    if (deletePending_) std::fprintf(stderr, "[store-trace] %s delete-all\n", step.data());
    for (const auto& [key, value] : pending_) {
        std::fprintf(stderr, "[store-trace] %s %s=%d\n", step.data(), key.c_str(), value);
    }
}

namespace {

std::unique_ptr<Preferences> replaceDamaged(const StoreFiles& files,
                                            const SqlitePreferences::Status& status,
                                            const char* vfs, Log& log) {
    // The old files must be out of the way first, or opening the same path would find the damaged
    // store again.
    const auto aside = files.moveAside("damaged");
    if (!aside) return inMemory(log, "cannot move the damaged store " + files.path() + " aside");
    log.warn(kTag, files.path() + " is damaged (" + status.message + "); moved it to " + *aside +
                       " and started a fresh store");
    SqlitePreferences::Status fresh;
    using Access = SqlitePreferences::Access;
    if (auto store = SqlitePreferences::open(files.path(), Access::Write, vfs, log, fresh))
        return store;
    // A second failure ends in memory rather than in another replacement, so there is no loop.
    return inMemory(log,
                    "cannot start a fresh store at " + files.path() + " (" + fresh.message + ")");
}

std::unique_ptr<Preferences> readOnly(const StoreFiles& files, const std::string& why,
                                      const char* vfs, Log& log) {
    SqlitePreferences::Status status;
    using Access = SqlitePreferences::Access;
    // The warnings give the reason passed in, which tells why writing was ruled out, and not the
    // status of this read-only attempt.
    auto store = SqlitePreferences::open(files.path(), Access::Read, vfs, log, status);
    if (!store) return inMemory(log, "cannot open " + files.path() + " (" + why + ")");
    log.warn(kTag, "cannot write " + files.path() + " (" + why +
                       "); reading it, progress will not be saved until the game is started again");
    // No copy is needed for odd values here, since this store does not write to the file.
    if (!store->oddEntries().empty()) {
        log.warn(kTag, files.path() + " holds values that are not 32-bit integers, left out: " +
                           join(store->oddEntries()));
    }
    return store;
}

}  // namespace

std::unique_ptr<Preferences> openSqlitePreferences(const std::string& path, Log& log,
                                                   const char* vfs) {
    using Access = SqlitePreferences::Access;
    const StoreFiles files(path);
    // The checks run from the cheapest refusal to the real opening, and those on the files come
    // before SQLite can create, replay or change anything.
    if (const auto problem = files.irregular()) return inMemory(log, *problem);
    if (const auto problem = folderProblem(path)) return inMemory(log, *problem);
    // Filled in advance for the foreign-file case, where SQLite is not asked and replaceDamaged
    // still needs a message.
    SqlitePreferences::Status status{SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB)};
    if (files.foreign()) return replaceDamaged(files, status, vfs, log);
    // Done before opening, because SQLite replays the log only up to the damage and may later
    // reuse the file; the copy keeps the rest.
    if (const auto damage = WalJournal::damage(files.wal())) {
        const auto copy = files.copyAside("damaged");
        if (!copy)
            return readOnly(files, files.wal() + " is damaged and no copy could be kept", vfs, log);
        log.warn(kTag, files.wal() + " is damaged (" + *damage + "); kept a copy of the store at " +
                           *copy + ", the store goes on without the writes after the damage");
    }
    auto store = SqlitePreferences::open(path, Access::Write, vfs, log, status);
    if (store && !store->oddEntries().empty()) {
        // The skipped values are not in the cache, so a later write to the same key would replace
        // them in the file.
        const auto copy = files.copyAside("odd-values");
        // Not overwritten before a copy is safe.
        if (!copy) return readOnly(files, "no copy of its odd values could be kept", vfs, log);
        log.warn(kTag, path + " holds values that are not 32-bit integers, left out: " +
                           join(store->oddEntries()) + "; kept a copy of the store at " + *copy);
    }
    if (store) return store;
    // Another instance holding the lock says nothing about the file's health.
    if (isBusy(status.code)) return inMemory(log, path + " is in use (" + status.message + ")");
    if (isDamage(status.code)) return replaceDamaged(files, status, vfs, log);
    // What remains, such as missing write permission, does not condemn the file, so its values are
    // still read if possible.
    return readOnly(files, status.message, vfs, log);
}

std::string defaultPreferencesPath() {
    // XDG says a relative or empty value is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        return (fs::path(dataHome) / "laneshift" / "prefs.sqlite3").string();
    }
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        // Without HOME the user's password entry is asked, and without an entry the path starts at
        // the current folder.
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : ".";
    }
    return (fs::path(home) / ".local/share/laneshift/prefs.sqlite3").string();
}

}  // namespace laneshift
