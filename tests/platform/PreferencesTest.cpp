/*
 * Checks the preference stores through their public interface, first a contract run against both
 * the in-memory and the SQLite backend, then the SQLite file under crashes, damage, locks, full
 * disks and odd file types. Fixtures give each test a scratch folder and a log, and the log
 * matters as much as the values, because many tests count its warnings to tell a silent success
 * from a reported fallback. Most disk tests follow one path: build a state on disk, open the store
 * through the normal entry point, then compare values, warnings and files moved aside. A store has
 * to be closed before its folder is rebuilt or its saved result is judged by reopening, so scopes
 * and resets carry meaning here. Cases that might hang or need other privileges run in a forked
 * child and report through its exit code.
 */
#include "platform/Preferences.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "game/StoreKeys.hpp"
#include "platform/Log.hpp"
#include "platform/SqlitePreferences.hpp"
#include "support/FaultyVfs.hpp"

namespace laneshift {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in the buffer it is given, so the pattern has to
        // be a writable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "laneshift-prefs-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload keeps remove_all from throwing out of a destructor, which would
        // end the whole test run. A folder that cannot be removed is simply left behind.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while the first owner still uses
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Gives an empty vector for a file that is missing or cannot be opened, so a comparison with
// non-empty expected bytes also proves the file is there.
Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the file or replaces its whole content. Use overwriteBytes to change part of a file and
// keep the rest.
void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

void overwriteBytes(const fs::path& path, std::streamoff offset, const Bytes& bytes) {
    // Opening with both in and out keeps the existing content, whereas out alone would truncate
    // the file. It also means the file must already exist.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    file.write(bytes.data(), std::ssize(bytes));
}

// Damage that always changes the byte, whatever a random salt or checksum made it.
void flipByte(const fs::path& path, std::streamoff offset) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(offset);
    const char byte = static_cast<char>(file.get());
    // Reading the byte moved the position on by one, so it is set back before writing. A file
    // stream also needs a seek between a read and a write.
    file.seekp(offset);
    file.put(static_cast<char>(~byte));
}

// The seed makes the bytes the same on each run, and different seeds let a test tell the store,
// its log and its index apart after they are moved.
Bytes randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 engine(seed);
    Bytes bytes(size);
    for (char& byte : bytes) byte = static_cast<char>(engine());
    return bytes;
}

// A second connection to the store file, as another game instance would hold.
class RawConnection {
public:
    explicit RawConnection(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // The number of rows a query returns.
    int rows(const char* sql) {
        int count = 0;
        // The callback adds one for each row and returns 0, since any other value would make
        // SQLite stop the query. A statement that fails before its first row gives a count of 0.
        sqlite3_exec(
            db_, sql, [](void* n, int, char**, char**) { return ++*static_cast<int*>(n), 0; },
            &count, nullptr);
        return count;
    }
    // Closes as a crash would: the last writes stay in the journal.
    void keepJournalOnClose() {
        // Normally the last connection to close copies the write-ahead log into the database and
        // deletes it. This switch leaves the -wal file in place, so the next open has to recover
        // from it.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
};

// The contract both backends keep.

struct MemoryBackend {
    static std::unique_ptr<Preferences> open(const fs::path&, Log&) {
        return std::make_unique<MemoryPreferences>();
    }
};

struct SqliteBackend {
    static std::unique_ptr<Preferences> open(const fs::path& dir, Log& log) {
        return openSqlitePreferences((dir / "prefs.sqlite3").string(), log);
    }
};

// Each TYPED_TEST below runs once per backend, on a new folder, log and store. A backend only has
// to offer a static open with this signature. The tests reach members through this-> because the
// base class depends on the template parameter.
template <typename Backend>
class PreferencesContract : public ::testing::Test {
protected:
    PreferencesContract() { log_.setQuietWarnings(true); }
    void SetUp() override { store_ = Backend::open(dir_.path(), log_); }
    // Contract tests use the store only in ordinary ways, so any warning is a failure. Comparing
    // with an empty vector, not just checking the size, prints the text of the warnings when it
    // fails.
    void TearDown() override { EXPECT_EQ(log_.warnings(), std::vector<std::string>{}); }

    // Members are destroyed in reverse order, so the store closes while its log and its folder
    // still exist. Keep this order.
    TempDir dir_;
    Log log_;
    std::unique_ptr<Preferences> store_;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PreferencesContract, Backends);

TYPED_TEST(PreferencesContract, FreshStoreReadsZeroOrTheFallback) {
    Preferences& store = *this->store_;
    EXPECT_EQ(store.getInt(keys::kMoney), 0);
    EXPECT_EQ(store.getInt(keys::hiKey(8), -7), -7);
    EXPECT_TRUE(store.all().empty());
}

TYPED_TEST(PreferencesContract, KeepsExactInt32ValuesAndTheLastWriteWins) {
    Preferences& store = *this->store_;
    // Takes in both ends of the range and zero. The fallback of 99 is not among the values, so a
    // lost write cannot pass as a correct read.
    for (const std::int32_t value : {1, -1, kMin, kMax, 0, 123456}) {
        store.setInt(keys::kMoney, value);
        EXPECT_EQ(store.getInt(keys::kMoney, 99), value);
    }
    EXPECT_EQ(store.all(), (Preferences::Map{{"money", 123456}}));
}

TYPED_TEST(PreferencesContract, WrittenZeroIsNotAbsent) {
    this->store_->setInt(keys::kMuted, 0);
    EXPECT_EQ(this->store_->getInt(keys::kMuted, 5), 0);
}

TYPED_TEST(PreferencesContract, KeysAreExactAndCaseSensitive) {
    Preferences& store = *this->store_;
    // Four keys that a store which trims, folds case or rejects empty names would merge or lose:
    // the trailing space and the empty key count as keys of their own.
    const Preferences::Map written{{"money", 1}, {"Money", 2}, {"money ", 3}, {"", 4}};
    for (const auto& [key, value] : written) store.setInt(key, value);
    EXPECT_EQ(store.all(), written);
    EXPECT_EQ(store.getInt("mone"), 0);
    EXPECT_EQ(store.getInt("MONEY"), 0);
}

TYPED_TEST(PreferencesContract, DeleteAllClearsEveryKeyAndLaterWritesStillWork) {
    Preferences& store = *this->store_;
    store.setInt(keys::kMoney, 500);
    store.setInt(keys::cubeKey(3), 1);
    store.deleteAll();
    EXPECT_TRUE(store.all().empty());
    EXPECT_EQ(store.getInt(keys::kMoney, -1), -1);
    store.setInt(keys::kMoney, 7);
    EXPECT_EQ(store.getInt(keys::kMoney), 7);
}

TYPED_TEST(PreferencesContract, AKeptReadFollowsEveryWriteDeletionKeyAndStore) {
    Preferences& store = *this->store_;
    // One read object is kept through the whole test, so a value it remembers from an earlier call
    // shows up as a wrong result. The steps change one thing at a time: the value, the key, the
    // deletion and finally the store.
    PreferenceRead read;
    EXPECT_EQ(read.get(store, keys::kMoney), 0);
    store.setInt(keys::kMoney, 5);
    EXPECT_EQ(read.get(store, keys::kMoney), 5);
    EXPECT_EQ(read.get(store, keys::kMuted), 0);
    store.setInt(keys::kMuted, 1);
    EXPECT_EQ(read.get(store, keys::kMuted), 1);
    store.deleteAll();
    EXPECT_EQ(read.get(store, keys::kMuted), 0);
    MemoryPreferences other;
    other.setInt(keys::kMuted, 3);
    EXPECT_EQ(read.get(other, keys::kMuted), 3);
    // Goes back to the first store with the same key. The other store just gave 3, so a read that
    // did not notice the change of store would give 3 again instead of 0.
    EXPECT_EQ(read.get(store, keys::kMuted), 0);
}

// The store on disk.

class SqliteStore : public ::testing::Test {
protected:
    SqliteStore() { log_.setQuietWarnings(true); }

    fs::path path() const { return dir_.path() / "prefs.sqlite3"; }
    std::unique_ptr<Preferences> open() { return openSqlitePreferences(path().string(), log_); }

    // The files moved aside, by name.
    std::vector<fs::path> asideFiles(const std::string& label = "damaged") const {
        // Matches the label, a UTC-style stamp such as 20240131T235959Z and an optional number
        // such as .1. The whole name has to match, so companions ending in -wal or -shm are left
        // out and each set of moved files counts once.
        const std::regex name(R"(prefs\.sqlite3\.)" + label + R"(-\d{8}T\d{6}Z(\.\d+)?)");
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            if (std::regex_match(entry.path().filename().string(), name)) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    void expectOneWarningMentioning(const std::string& text) {
        // ASSERT protects the index into the list below, but it leaves only this helper and the
        // calling test goes on. The count covers everything logged so far, so tests that loop over
        // cases start each one with a new log.
        ASSERT_EQ(log_.warnings().size(), 1u);
        EXPECT_NE(log_.warnings()[0].find("[store]"), std::string::npos) << log_.warnings()[0];
        EXPECT_NE(log_.warnings()[0].find(text), std::string::npos) << log_.warnings()[0];
    }

    // A fresh store at the original path, on disk and not a stand-in.
    void expectFreshWorkingStore(std::unique_ptr<Preferences> store) {
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(dynamic_cast<MemoryPreferences*>(store.get()), nullptr);
        EXPECT_TRUE(store->all().empty());
        store->setInt(keys::kMoney, 42);
        // Closes the store before the file is opened again, so 42 has to come from disk. The
        // helper takes ownership of the store for this reason.
        store.reset();
        EXPECT_EQ(open()->getInt(keys::kMoney), 42);
    }

    // What a separate reader finds in the file now.
    Preferences::Map readStore() const {
        // A log of its own keeps anything this reader reports out of the warnings the test is
        // counting.
        Log quiet;
        quiet.setQuietWarnings(true);
        SqlitePreferences::Status status;
        auto store = SqlitePreferences::open(path().string(), SqlitePreferences::Access::Read,
                                             nullptr, quiet, status);
        // A failed open becomes a map with a key no test writes, so the comparison fails and
        // prints the status code, and is not mistaken for an empty store.
        return store ? store->all() : Preferences::Map{{"(unreadable)", status.code}};
    }

    TempDir dir_;
    Log log_;
};

TEST_F(SqliteStore, ValuesSurviveReopenInFoldersItCreated) {
    const fs::path nested = dir_.path() / "a" / "b" / "prefs.sqlite3";
    const Preferences::Map written{
        {"money", kMax}, {"hi0", kMin}, {"muted", 0}, {"current", -1}, {"cube5", 1}};
    {
        auto store = openSqlitePreferences(nested.string(), log_);
        // Written first and then replaced by kMax in the loop, so the reopened file also shows
        // that the later write to a key is the one kept.
        store->setInt("money", 3);
        for (const auto& [key, value] : written) store->setInt(key, value);
    }
    auto reopened = openSqlitePreferences(nested.string(), log_);
    EXPECT_EQ(reopened->all(), written);
    EXPECT_EQ(reopened->getInt("muted", 9), 0);
    EXPECT_TRUE(log_.warnings().empty());
}

TEST_F(SqliteStore, DeleteAllSurvivesReopen) {
    {
        auto store = open();
        store->setInt(keys::kMoney, 10);
        store->setInt(keys::kRated, 1);
        store->deleteAll();
        store->setInt(keys::kStudied, 1);
    }
    EXPECT_EQ(open()->all(), (Preferences::Map{{"studied", 1}}));
}

// The child writes, reports through a pipe and then stops with its store still open. Killing it
// there means no destructor or exit handler can finish the saving, so whatever the parent finds
// was on disk when setInt returned.
TEST_F(SqliteStore, EveryReturnedWriteSurvivesSigkill) {
    constexpr int kCount = 200;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // The store is opened after the fork because a SQLite connection must not be carried into
        // a child process.
        auto store = open();
        for (int i = 0; i < kCount; ++i) store->setInt("k" + std::to_string(i), i * 7919 - 5000);
        const char marker = log_.warnings().empty() ? 'k' : 'w';
        if (write(fds[1], &marker, 1) != 1) _exit(1);
        // Waits to be killed with the store open. Returning from the test body instead would close
        // the store and also remove the folder the parent still needs.
        pause();
        _exit(0);
    }
    // The parent has to give up its own write end. If the child died early, read would otherwise
    // wait for ever instead of returning 0.
    close(fds[1]);
    char marker = 0;
    const ssize_t got = read(fds[0], &marker, 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(marker, 'k') << "the child's store warned";
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = open();
    EXPECT_EQ(store->all().size(), static_cast<std::size_t>(kCount));
    // The values run from -5000 for i = 0 to 199 * 7919 - 5000 = 1570881, so the fallback kMin can
    // only mean that a key is missing.
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(store->getInt("k" + std::to_string(i), kMin), i * 7919 - 5000) << i;
    }
}

TEST_F(SqliteStore, FileOfRandomBytesIsMovedAsideWithItsJournalsAndAFreshStoreStarts) {
    const Bytes main = randomBytes(8192, 1), wal = randomBytes(3000, 2), shm = randomBytes(500, 3);
    writeBytes(path(), main);
    writeBytes(path().string() + "-wal", wal);
    writeBytes(path().string() + "-shm", shm);

    auto store = open();

    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), main);
    EXPECT_EQ(readBytes(aside[0].string() + "-wal"), wal);
    EXPECT_EQ(readBytes(aside[0].string() + "-shm"), shm);
    expectOneWarningMentioning(aside[0].string());
    expectFreshWorkingStore(std::move(store));
}

TEST_F(SqliteStore, DamagedPageBehindAValidHeaderIsCaughtAtOpenAndKeptWithItsJournal) {
    {
        // Enough rows to spread the table over several pages, so that a page well away from the
        // header can be damaged.
        auto store = open();
        for (int i = 0; i < 2000; ++i) store->setInt("key" + std::to_string(i), i);
    }
    {
        RawConnection crashed(path());
        crashed.keepJournalOnClose();
        // Touches the header page only, so the damaged page below is not superseded by the journal.
        ASSERT_EQ(crashed.exec("PRAGMA user_version = 1"), SQLITE_OK);
    }
    const fs::path wal = path().string() + "-wal";
    ASSERT_TRUE(fs::exists(wal));
    // The damage goes to the middle of a page halfway through the file. With the minimum of 4
    // pages the offset is 2 * 4096 + 2048 = 10240, inside the third page, so the header page is
    // not touched.
    constexpr std::streamoff kPage = 4096;
    const auto pages = static_cast<std::streamoff>(fs::file_size(path())) / kPage;
    ASSERT_GE(pages, 4) << "the store should span several pages";
    // So small that reading the whole table still succeeds, with wrong rows: only a check sees it.
    overwriteBytes(path(), (pages / 2) * kPage + 2048, Bytes(4, '\xA5'));
    // Taken after the damage and before the open, since opening may change or move both files.
    const Bytes damaged = readBytes(path()), journal = readBytes(wal);

    auto store = open();

    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), damaged);
    EXPECT_EQ(readBytes(aside[0].string() + "-wal"), journal);
    expectOneWarningMentioning(aside[0].string());
    expectFreshWorkingStore(std::move(store));
}

// Both opens can fall within the same second and so get the same time stamp. The second file must
// then get a different name and not replace the first.
TEST_F(SqliteStore, EachDamagedFileKeepsItsOwnAsideName) {
    const Bytes first = randomBytes(4096, 4), second = randomBytes(4096, 5);
    writeBytes(path(), first);
    open();
    writeBytes(path(), second);
    open();

    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // Sorted before comparing, so the test does not depend on which of the two names comes first
    // in the folder.
    std::vector<Bytes> contents{readBytes(aside[0]), readBytes(aside[1])};
    std::sort(contents.begin(), contents.end());
    std::vector<Bytes> expected{first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

TEST_F(SqliteStore, UnusableLocationGivesAWorkingMemoryStoreAndTouchesNothing) {
    const fs::path regularFile = dir_.path() / "file";
    const fs::path folder = dir_.path() / "folder";
    writeBytes(regularFile, {'x'});
    fs::create_directory(folder);

    // In the first location a parent is a regular file, so the folders cannot be created. In the
    // second the store's own path is already a folder. Neither may be moved aside as if it were a
    // damaged store.
    for (const fs::path& location : {regularFile / "laneshift" / "prefs.sqlite3", folder}) {
        Log log;
        log.setQuietWarnings(true);
        auto store = openSqlitePreferences(location.string(), log);

        ASSERT_NE(dynamic_cast<MemoryPreferences*>(store.get()), nullptr) << location;
        store->setInt(keys::kMoney, 5);
        EXPECT_EQ(store->getInt(keys::kMoney), 5);
        ASSERT_EQ(log.warnings().size(), 1u) << location;
        EXPECT_NE(log.warnings()[0].find("progress will not be kept"), std::string::npos);
    }
    EXPECT_EQ(readBytes(regularFile), Bytes{'x'});
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(asideFiles().empty());
}

// A store locked by another process is never waited on: its writes wait in the cache.

TEST_F(SqliteStore, WritesWhileAnotherProcessHoldsTheLockAreSavedByTheFirstWriteAfterIt) {
    auto store = open();
    store->setInt(keys::kMoney, 1);
    store->setInt(keys::kRated, 1);
    RawConnection other(path());
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, and holds it until
    // the ROLLBACK.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);

    store->setInt(keys::kMoney, 2);
    // The deletion has to wait along with the writes and keep its place among them. The key rated
    // was saved before the lock, so it would still be in the file at the end if only the new
    // values were saved.
    store->deleteAll();
    store->setInt(keys::kMoney, 3);
    store->setInt(keys::hiKey(0), 4);

    EXPECT_EQ(store->all(), (Preferences::Map{{"hi0", 4}, {"money", 3}}));
    expectOneWarningMentioning("locked by another process");
    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
    store->setInt(keys::kMuted, 1);
    EXPECT_EQ(log_.warnings().size(), 1u);
    // Read while the first store is still open: the write after the lock committed it all.
    EXPECT_EQ(readStore(), (Preferences::Map{{"hi0", 4}, {"money", 3}, {"muted", 1}}));
}

TEST_F(SqliteStore, WritesLeftPendingByTheLockAreSavedAtQuit) {
    auto store = open();
    {
        // The scope closes the other connection before the store, so nothing competes with the
        // save made when the store closes.
        RawConnection other(path());
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
        store->setInt(keys::kMoney, 9);
        ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
    }
    // Has to come before the file is opened again, because no later setInt arrives to save the
    // waiting value and closing is the last chance.
    store.reset();
    EXPECT_EQ(open()->all(), (Preferences::Map{{"money", 9}}));
    expectOneWarningMentioning("locked by another process");
}

// Being locked is not damage: the file belongs to a running process, so it must not be moved
// aside. The exclusive transaction on the new file shuts out readers too, which leaves the store
// nothing to show but memory.
TEST_F(SqliteStore, StoreLockedByAnotherProcessIsLeftInPlace) {
    RawConnection other(path());
    ASSERT_EQ(
        other.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"),
        SQLITE_OK);

    auto store = open();

    EXPECT_NE(dynamic_cast<MemoryPreferences*>(store.get()), nullptr);
    expectOneWarningMentioning("progress will not be kept");
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(fs::exists(path()));
}

// Faults of the disk, from the faulty file layer.

// Runs `body` in a child process that an alarm ends should it hang; the child's exit code, or
// 128 + the signal that ended it.
template <typename Body>
int inBoundedChild(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(30);
        // _exit skips destructors and exit handlers, so the child does not delete the folder it
        // shares with the parent. A hang ends in SIGALRM, signal 14, which the parent sees as 128
        // + 14 = 142.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class FaultyDisk : public SqliteStore {
protected:
    // Names the faulty layer for this one store. Helpers such as open and readStore do not name
    // it, so they can set up and inspect the same file while faults are in force.
    std::unique_ptr<Preferences> openFaulty() {
        return openSqlitePreferences(path().string(), log_, test::FaultyVfs::kName);
    }
    void writeHealthyStore() {
        auto store = open();
        store->setInt(keys::kMoney, 7);
        store->setInt(keys::hiKey(0), 3);
    }
    // Every file of the folder with its bytes, to show that nothing was touched.
    std::map<std::string, Bytes> folder() const {
        std::map<std::string, Bytes> files;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            files[entry.path().filename().string()] = readBytes(entry.path());
        }
        return files;
    }

    test::FaultyVfs& disk_ = test::FaultyVfs::get();
};

TEST_F(FaultyDisk, AFullDiskOrAnIoErrorAtOpenKeepsTheStoreAndReadsItWhereItCan) {
    // The field existing says whether a store is written first, room and failReads are handed to
    // the disk, read is what the store should hold once open, and warning is part of the one
    // message expected.
    struct Case {
        const char* what;
        bool existing;
        long long room;
        bool failReads;
        Preferences::Map read;
        const char* warning;
    };
    const Preferences::Map kept{{"hi0", 3}, {"money", 7}};
    const Case cases[] = {
        {"full disk", true, 0, false, kept, "not be saved until the game is started again"},
        {"nearly full disk", true, 1000, false, kept, "not be saved until the game is started"},
        {"full disk, no store yet", false, 0, false, {}, "not be saved until the game is started"},
        {"reads fail", true, test::FaultyVfs::kNoLimit, true, {}, "progress will not be kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_.path());
        fs::create_directory(dir_.path());
        if (c.existing) writeHealthyStore();
        // Taken before the faults are set, as the reference for the check that the store file did
        // not change.
        const auto before = folder();
        log_ = Log();
        log_.setQuietWarnings(true);
        disk_.setRoom(c.room);
        disk_.failReads(c.failReads);
        {
            auto store = openFaulty();
            EXPECT_EQ(store->all(), c.read);
            expectOneWarningMentioning(c.warning);
            store->setInt(keys::kMoney, 8);
            EXPECT_EQ(store->getInt(keys::kMoney), 8) << "kept for the session";
            EXPECT_EQ(log_.warnings().size(), 1u) << "said once, at the start";
        }
        test::FaultyVfs::get();
        EXPECT_TRUE(asideFiles().empty());
        if (c.existing) {
            EXPECT_EQ(folder().at("prefs.sqlite3"), before.at("prefs.sqlite3"));
        }
        // With the disk well again, the next start finds the progress and says nothing.
        log_ = Log();
        log_.setQuietWarnings(true);
        EXPECT_EQ(open()->all(), c.existing ? kept : Preferences::Map{});
        EXPECT_TRUE(log_.warnings().empty());
    }
}

// The 1500 commits would need about 1500 * 4120 bytes, over 6 MB, if each added one frame to the
// log. They fit into 48 KiB only if the log is written from its start again and again.
TEST_F(FaultyDisk, OnANearlyFullDiskTheLogIsReusedAndEveryWriteSaved) {
    writeHealthyStore();
    auto store = openFaulty();
    disk_.setRoom(48 * 1024);
    for (int i = 1; i <= 1500; ++i) store->setInt(keys::hiKey(i % 9), i);
    EXPECT_EQ(log_.warnings(), std::vector<std::string>{});
    // Measured while the store is open, because closing the last connection normally deletes the
    // log and file_size would then throw.
    EXPECT_LE(fs::file_size(path().string() + "-wal"), 48u * 1024);
    store.reset();
    auto saved = open()->all();
    EXPECT_EQ(saved.at("money"), 7);
    // The last write to each key is the largest i up to 1500 with i % 9 == key. As 1500 % 9 is 6,
    // key 6 ends at 1500, key 5 at 1500 - 1 = 1499 and key 7 at 1500 - 8 = 1492.
    for (int key = 0; key < 9; ++key)
        EXPECT_EQ(saved.at(keys::hiKey(key)), 1500 - (6 - key + 9) % 9);
}

TEST_F(FaultyDisk, WritesRefusedByAFullDiskAreSavedByTheFirstWriteOnceThereIsRoom) {
    auto store = openFaulty();
    store->setInt(keys::kMoney, 1);
    // Cuts the log to zero length, so the next commit has to make the file grow. Otherwise it
    // might fit into space the log already has, and the full disk would not be noticed.
    ASSERT_EQ(RawConnection(path()).exec("PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_OK);
    disk_.setRoom(0);

    store->setInt(keys::kMoney, 2);
    store->setInt(keys::kRated, 1);
    EXPECT_EQ(store->getInt(keys::kMoney), 2);
    expectOneWarningMentioning("database or disk is full");

    disk_.setRoom(test::FaultyVfs::kNoLimit);
    store->setInt(keys::kMuted, 1);
    EXPECT_EQ(log_.warnings().size(), 1u);
    EXPECT_EQ(readStore(), (Preferences::Map{{"money", 2}, {"muted", 1}, {"rated", 1}}));
}

// A write-ahead log that SQLite would cut short: a copy of the store is kept and said where.

TEST_F(SqliteStore, ADamagedLogIsCopiedAsideWithItsStoreAndALogACrashLeftIsNot) {
    struct Case {
        const char* what;
        std::streamoff offset;  // in the log; -1 leaves it sound
        bool checkpointHalfway;
    };
    // The store is a handful of 4 KiB pages, so each commit adds a frame of 24 + 4096 bytes.
    constexpr std::streamoff kFrame = 24 + 4096, kFirst = 32;
    const Case cases[] = {
        {"magic number", 1, false},
        {"header salt", 17, false},
        {"header checksum", 26, false},
        {"page number of frame 2", kFirst + kFrame + 3, false},
        {"salt of frame 3", kFirst + 2 * kFrame + 9, false},
        {"checksum of frame 2", kFirst + kFrame + 18, false},
        {"page data of frame 4", kFirst + 3 * kFrame + 24 + 2000, false},
        {"sound log left by a crash", -1, false},
        {"sound log over an earlier round", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_.path());
        fs::create_directory(dir_.path());
        log_ = Log();
        log_.setQuietWarnings(true);
        open()->setInt("first", 1);
        {
            RawConnection crashed(path());
            crashed.keepJournalOnClose();
            for (int i = 0; i < 12; ++i) {
                // Eight commits are in the log at this point. Once they are copied into the store,
                // the next commit starts the log from its head, and the last four do not cover all
                // the older frames. Those leftovers are normal and must not be reported as damage.
                if (c.checkpointHalfway && i == 8) crashed.exec("PRAGMA wal_checkpoint");
                const std::string write =
                    "INSERT OR REPLACE INTO prefs VALUES('money', " + std::to_string(i) + ")";
                ASSERT_EQ(crashed.exec(write.c_str()), SQLITE_OK);
            }
        }
        const fs::path wal = path().string() + "-wal";
        if (c.offset >= 0) flipByte(wal, c.offset);
        // The copies kept aside must equal the files as they were before the open, which may
        // itself recover or rewrite them.
        const Bytes store = readBytes(path()), log = readBytes(wal);

        auto opened = open();

        EXPECT_EQ(opened->getInt("first"), 1);
        const auto aside = asideFiles();
        if (c.offset < 0) {
            EXPECT_TRUE(aside.empty());
            EXPECT_TRUE(log_.warnings().empty());
            // The loop writes 0 to 11, so a sound log has to bring back 11 in full. This value is
            // not checked for the damaged cases, where later commits may be gone.
            EXPECT_EQ(opened->getInt(keys::kMoney), 11);
            continue;
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), store);
        EXPECT_EQ(readBytes(aside[0].string() + "-wal"), log);
        expectOneWarningMentioning(aside[0].string());
        EXPECT_NE(log_.warnings()[0].find("-wal is damaged"), std::string::npos);
    }
}

// Only regular files are opened or moved; anything else could hang the start or be the system's.

TEST_F(SqliteStore, APathThatIsNotARegularFileGivesAMemoryStoreAndIsLeftAlone) {
    struct Case {
        const char* what;
        const char* file;  // the store file or a companion, made a FIFO or a link to a device
        bool fifo;
        const char* kind;
    };
    const Case cases[] = {
        {"FIFO as the store", "prefs.sqlite3", true, "a FIFO"},
        {"FIFO as its log", "prefs.sqlite3-wal", true, "a FIFO"},
        {"FIFO as its index", "prefs.sqlite3-shm", true, "a FIFO"},
        {"the null device as the store", "prefs.sqlite3", false, "a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_.path());
        fs::create_directory(dir_.path());
        // An empty regular file stands in for the store, so when a companion is the odd one the
        // store itself gives no other reason to refuse it. The file under test is then removed and
        // made again as the special kind.
        writeBytes(path(), {});
        const fs::path special = dir_.path() / c.file;
        fs::remove(special);
        if (c.fifo) {
            ASSERT_EQ(mkfifo(special.c_str(), 0600), 0);
        } else {
            fs::create_symlink("/dev/null", special);
        }
        // Opening a FIFO can block until another process opens its other end, hence the time
        // limit. The child works on its own copy of log_, so its warning never reaches the parent
        // and each case starts from an empty log.
        const int code = inBoundedChild([&] {
            auto store = open();
            const bool fine = dynamic_cast<MemoryPreferences*>(store.get()) &&
                              log_.warnings().size() == 1 &&
                              log_.warnings()[0].find(c.kind) != std::string::npos;
            return fine ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << "1: wrong store or warning; 142: the open hung";
        EXPECT_TRUE(asideFiles().empty());
        // is_fifo follows a link while is_symlink looks at the link itself, so the pair shows that
        // the special file is still the kind that was made.
        EXPECT_EQ(fs::is_fifo(special), c.fifo);
        EXPECT_EQ(fs::is_symlink(special), !c.fifo);
    }
    const int code = inBoundedChild([&] {
        Log log;
        log.setQuietWarnings(true);
        auto store = openSqlitePreferences("/dev/null", log);
        return dynamic_cast<MemoryPreferences*>(store.get()) && log.warnings().size() == 1 ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Stored values the game cannot hold are neither read as something else nor overwritten.

TEST_F(SqliteStore, AValueThatIsNotA32BitIntegerIsLeftOutAndKeptInACopy) {
    struct Case {
        const char* key;
        const char* value;
        const char* said;
    };
    // The first two values lie just outside the range or well beyond it: -2147483649 is one below
    // kMin, and 3000000000 is above kMax, 2147483647. The rest have the wrong type, and in the
    // last case it is the key, a blob and not text, while its value of 5 would fit.
    const Case cases[] = {
        {"'money'", "3000000000", "\"money\" = 3000000000"},
        {"'money'", "-2147483649", "\"money\" = -2147483649"},
        {"'money'", "1.5", "\"money\" = 1.5"},
        {"'money'", "'lots'", "\"money\" = \"lots\""},
        {"'money'", "x'0102'", "\"money\" = a blob of 2 bytes"},
        {"x'6d6f6e6579'", "5", "a blob of 5 bytes = 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        fs::remove_all(dir_.path());
        fs::create_directory(dir_.path());
        log_ = Log();
        log_.setQuietWarnings(true);
        open()->setInt(keys::kRated, 1);
        const std::string odd =
            std::string("INSERT INTO prefs VALUES(") + c.key + ", " + c.value + ")";
        ASSERT_EQ(RawConnection(path()).exec(odd.c_str()), SQLITE_OK);

        auto store = open();

        EXPECT_EQ(store->all(), (Preferences::Map{{"rated", 1}}));
        const auto copies = asideFiles("odd-values");
        ASSERT_EQ(copies.size(), 1u);
        expectOneWarningMentioning(c.said);
        EXPECT_NE(log_.warnings()[0].find(copies[0].string()), std::string::npos);
        // Writes the same name in the live store and closes it, so the check that follows proves
        // the copy is a separate file which later saves do not reach.
        store->setInt(keys::kMoney, 5);
        store.reset();
        RawConnection copy(copies[0]);
        const std::string same =
            std::string("SELECT 1 FROM prefs WHERE key = ") + c.key + " AND value = " + c.value;
        EXPECT_EQ(copy.rows(same.c_str()), 1) << "the copy holds the value as it was";
    }
}

// A store that can be read but not written is read.

TEST_F(SqliteStore, AStoreInAFolderThatCannotBeWrittenIsReadAndLeftAsItIs) {
    {
        auto store = open();
        store->setInt(keys::kMoney, 7);
        store->setInt(keys::cubeKey(2), 1);
    }
    const Bytes before = readBytes(path());
    // Opens the folder to everyone for reading and entering. mkdtemp makes it private to its
    // owner, so a child that gives up root could not even reach the store.
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    const int code = inBoundedChild([&] {
        // Root writes anywhere: the child gives that up, or the folder is made read-only.
        if (geteuid() == 0) {
            // The group is changed first, because after setuid the process no longer has the right
            // to do it. Code 2 means the privileges could not be dropped, so the test fails
            // without having judged the store.
            if (setgid(65534) != 0 || setuid(65534) != 0) return 2;
        } else {
            fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::remove);
        }
        auto store = open();
        store->setInt(keys::kMoney, 8);
        // The 8 is held in memory for the session while cube2 comes from the file, which shows
        // that the store was really read. The parent then checks that the file's bytes did not
        // change.
        const bool read = store->all() == Preferences::Map{{"cube2", 1}, {"money", 8}};
        const bool warned =
            log_.warnings().size() == 1 && log_.warnings()[0].find(
                                               "not be saved until the game is started "
                                               "again") != std::string::npos;
        return read && warned ? 0 : 1;
    });
    // Done before the checks and whatever the child returned, because a folder without write
    // permission could not be emptied when the test cleans up.
    fs::permissions(dir_.path(), fs::perms::owner_all);
    EXPECT_EQ(code, 0) << "1: not read, or not said once";
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_TRUE(asideFiles().empty());
}

// The default location.

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, since the pointer from getenv may no longer hold after
        // setenv. An empty optional records that the variable was unset, which the destructor
        // restores as unset and not as an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name has to outlive the object. The callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultPreferencesPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* dataHome;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME is used as it is. Unset, empty and relative values all fall back
    // to .local/share under HOME.
    const Case cases[] = {
        {"/data", "/data/laneshift/prefs.sqlite3"},
        {nullptr, "/home/p/.local/share/laneshift/prefs.sqlite3"},
        {"", "/home/p/.local/share/laneshift/prefs.sqlite3"},
        {"relative/data", "/home/p/.local/share/laneshift/prefs.sqlite3"},
    };
    const ScopedEnv home("HOME", "/home/p");
    for (const Case& c : cases) {
        // Built anew for each case, so the variable returns to its earlier state before the next
        // case sets it.
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(defaultPreferencesPath(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

}  // namespace
}  // namespace laneshift
