#include "platform/SqlitePreferences.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/Log.hpp"

namespace laneshift {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "store";
// Long enough to ride out another instance's write, short enough not to freeze the game.
constexpr int kBusyTimeoutMs = 500;
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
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

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// SQLite finds a database's journal by appending these to its name, so the set moves together.
constexpr const char* kCompanions[] = {"", "-wal", "-shm"};

bool nameTaken(const std::string& base) {
    for (const char* suffix : kCompanions) {
        if (exists(base + suffix)) return true;
    }
    return false;
}

std::string freeAsideName(const std::string& path) {
    const std::string base = path + ".damaged-" + utcStamp();
    std::string name = base;
    for (int n = 1; nameTaken(name); ++n) name = base + "." + std::to_string(n);
    return name;
}

std::optional<std::string> moveAside(const std::string& path) {
    const std::string aside = freeAsideName(path);
    for (const char* suffix : kCompanions) {
        if (!exists(path + suffix)) continue;
        std::error_code error;
        fs::rename(path + suffix, aside + suffix, error);
        // A journal left behind would be replayed into the fresh store.
        if (error) return std::nullopt;
    }
    return aside;
}

std::optional<std::string> locationProblem(const std::string& path) {
    std::error_code error;
    // Not a damaged file: moving a whole folder aside would surprise its owner.
    if (fs::is_directory(path, error)) return path + " is a folder";
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    fs::create_directories(folder, error);
    if (error) return "cannot create the folder " + folder.string() + " (" + error.message() + ")";
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return "cannot write the folder " + folder.string() + " (" +
               std::generic_category().message(errno) + ")";
    }
    return std::nullopt;
}

std::unique_ptr<Preferences> inMemory(Log& log, const std::string& reason) {
    log.warn(kTag, reason + "; using an in-memory store, progress will not be kept");
    return std::make_unique<MemoryPreferences>();
}

// SQLite opens a journal lying beside the file, rewriting its index, before it reads the file's
// header; a foreign file is refused first so that it and its companions move aside intact.
bool isForeign(const std::string& path) {
    constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    std::ifstream file(path, std::ios::binary);
    char header[kMagic.size()];
    file.read(header, std::ssize(header));
    return file.gcount() > 0 &&
           std::string_view(header, static_cast<std::size_t>(file.gcount())) != kMagic;
}

bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

std::unique_ptr<SqlitePreferences> SqlitePreferences::open(const std::string& path, Log& log,
                                                           Status& status) {
    if (isForeign(path)) {
        status = {SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB)};
        return nullptr;
    }
    std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(log));
    const int code = sqlite3_open_v2(path.c_str(), &store->db_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    status = code == SQLITE_OK ? store->start() : store->failure();
    if (status.code != SQLITE_OK) return nullptr;
    return store;
}

SqlitePreferences::~SqlitePreferences() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

SqlitePreferences::Status SqlitePreferences::start() {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the store proves sound, closing must not checkpoint a journal into the file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The check comes first: switching to WAL would already write to a damaged file.
    if (Status status = quickCheck(); status.code != SQLITE_OK) return status;
    if (sqlite3_exec(db_, kSetup, nullptr, nullptr, nullptr) != SQLITE_OK) return failure();
    if (Status status = load(); status.code != SQLITE_OK) return status;
    if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
        SQLITE_OK) {
        return failure();
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

SqlitePreferences::Status SqlitePreferences::quickCheck() {
    sqlite3_stmt* raw = nullptr;
    // One problem is enough to condemn the file, and stops the check early.
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &raw, nullptr) != SQLITE_OK) {
        return failure();
    }
    const Statement check(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return failure();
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
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(raw, 0));
        cache_.insert_or_assign(std::string(text, size), sqlite3_column_int(raw, 1));
    }
    if (code != SQLITE_DONE) return failure();
    return {};
}

SqlitePreferences::Status SqlitePreferences::failure() const {
    // A handle is null only when SQLite could not even allocate one.
    if (!db_) return {SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM)};
    return {sqlite3_errcode(db_), sqlite3_errmsg(db_)};
}

void SqlitePreferences::persist(std::string_view key, std::int32_t value) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    const char* text = key.empty() ? "" : key.data();
    sqlite3_bind_text(upsert_, 1, text, static_cast<int>(key.size()), kBindStatic);
    sqlite3_bind_int(upsert_, 2, value);
    const bool saved = sqlite3_step(upsert_) == SQLITE_DONE;
    if (!saved) warnUnsaved(std::string(key) + " = " + std::to_string(value));
    sqlite3_reset(upsert_);
}

void SqlitePreferences::persistDeleteAll() {
    if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
        warnUnsaved("the deletion of every key");
    }
}

void SqlitePreferences::warnUnsaved(const std::string& what) {
    log_.warn(kTag, "cannot save " + what + " (" + sqlite3_errmsg(db_) +
                        "); the value is kept for this session only");
}

std::unique_ptr<Preferences> openSqlitePreferences(const std::string& path, Log& log) {
    if (const auto problem = locationProblem(path)) return inMemory(log, *problem);
    SqlitePreferences::Status status;
    if (auto store = SqlitePreferences::open(path, log, status)) return store;
    // Another instance holding the lock says nothing about the file's health.
    if (isBusy(status.code)) return inMemory(log, path + " is in use (" + status.message + ")");
    const auto aside = moveAside(path);
    if (!aside) return inMemory(log, "cannot move the damaged store " + path + " aside");
    log.warn(kTag, path + " is damaged (" + status.message + "); moved it to " + *aside +
                       " and started a fresh store");
    if (auto store = SqlitePreferences::open(path, log, status)) return store;
    return inMemory(log, "cannot start a fresh store at " + path + " (" + status.message + ")");
}

std::string defaultPreferencesPath() {
    // XDG says a relative or empty value is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        return (fs::path(dataHome) / "laneshift" / "prefs.sqlite3").string();
    }
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : ".";
    }
    return (fs::path(home) / ".local/share/laneshift/prefs.sqlite3").string();
}

}  // namespace laneshift
