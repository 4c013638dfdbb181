/*
 * Times single calls on a sqlite preference store: reading a key that exists, reading one that
 * does not, and writing an integer. Each benchmark fills its own temporary store with 30 keys
 * before the timed loop starts, and the store's folder is deleted when the benchmark returns. Both
 * reads share one loop and differ only in the prefix of the keys they ask for.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/Preferences.hpp"

namespace laneshift {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 30;

std::string numbered(const std::string& prefix, int i) { return prefix + std::to_string(i); }

// A sqlite store in its own temp folder holding about as many keys as the game writes.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "laneshift-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        store_ = openSqlitePreferences((dir_ / "prefs.sqlite3").string(), log_);
        for (int i = 0; i < kKeys; ++i) store_->setInt(numbered("key", i), i);
    }
    ~BenchStore() {
        // The store goes before its folder does. It was also opened with log_, which is declared
        // first so that it outlives the store.
        store_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    Preferences& store() { return *store_; }
    bool warned() const { return !log_.warnings().empty(); }

private:
    fs::path dir_;
    Log log_;
    std::unique_ptr<Preferences> store_;
};

void readKeys(benchmark::State& state, const std::string& prefix) {
    BenchStore bench;
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back(numbered(prefix, i));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store().getInt(keys[next]));
        if (++next == keys.size()) next = 0;
    }
}

void BM_ReadHit(benchmark::State& state) { readKeys(state, "key"); }
void BM_ReadMiss(benchmark::State& state) { readKeys(state, "absent"); }

void BM_CommittedWrite(benchmark::State& state) {
    BenchStore bench;
    std::int32_t value = 0;
    for (auto _ : state) bench.store().setInt("money", ++value);
    // Looked at once, after the loop, so the check adds nothing to the timed writes.
    if (bench.warned()) state.SkipWithError("the store warned");
}

BENCHMARK(BM_ReadHit);
BENCHMARK(BM_ReadMiss);
BENCHMARK(BM_CommittedWrite);

}  // namespace
}  // namespace laneshift

BENCHMARK_MAIN();
