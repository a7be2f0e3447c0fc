// What saving settings costs the frame (Flush) and what it costs the writer (a synced commit).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"

#if defined(__linux__)
#include <sys/vfs.h>
#endif

namespace keldra::engine {

namespace {

constexpr int CHANGED_KEYS = 20;

// A folder on the disk the benchmark is meant to measure: KELDRA_BENCH_DIR, else the temporary
// folder. A synced commit on a RAM disk costs nothing, so that case is pointed out.
class BenchFolder {
public:
    BenchFolder() {
        const char* chosen = std::getenv("KELDRA_BENCH_DIR");
        const std::filesystem::path parent = chosen ? chosen : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "keldra-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_Path = pattern;
#if defined(__linux__)
        constexpr long TMPFS_MAGIC_NUMBER = 0x01021994;
        struct statfs info {};
        if (statfs(parent.c_str(), &info) == 0 && static_cast<long>(info.f_type) == TMPFS_MAGIC_NUMBER) {
            std::fprintf(stderr, "note: %s is in memory; set KELDRA_BENCH_DIR to a folder on a disk\n",
                         parent.c_str());
        }
#endif
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    std::filesystem::path File() const {
        return m_Path / "settings.db";
    }

private:
    std::filesystem::path m_Path;
};

std::vector<std::string> KeyNames() {
    std::vector<std::string> keys;
    for (int index = 0; index < CHANGED_KEYS; ++index)
        keys.push_back("stage " + std::to_string(index) + " stars");
    return keys;
}

void ChangeKeys(SettingsStore& store, const std::vector<std::string>& keys, int32_t round) {
    for (const std::string& key : keys) store.SetInt(key, round);
}

// Google Benchmark reports means; a frame budget is about the typical call, so the median and the
// slow tail are reported as counters (microseconds).
void ReportDistribution(benchmark::State& state, std::vector<double>& microseconds) {
    if (microseconds.empty()) return;
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["median_us"] = microseconds[microseconds.size() / 2];
    state.counters["p99_us"] = microseconds[microseconds.size() * 99 / 100];
}

template <class Work>
double TimeMicroseconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_StoreFlushWith20ChangedKeys(benchmark::State& state) {
    BenchFolder folder;
    auto store = std::move(SettingsStore::OpenFile(folder.File())).Value();
    const std::vector<std::string> keys = KeyNames();
    std::vector<double> samples;
    int32_t round = 0;
    for (auto _ : state) {
        ChangeKeys(*store, keys, ++round);
        const double elapsed = TimeMicroseconds([&] { store->Flush(); });
        state.SetIterationTime(elapsed / 1e6);
        samples.push_back(elapsed);
    }
    store->WaitForWriter();
    ReportDistribution(state, samples);
}
BENCHMARK(BM_StoreFlushWith20ChangedKeys)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StoreWriterCommits20ChangedKeys(benchmark::State& state) {
    BenchFolder folder;
    auto store = std::move(SettingsStore::OpenFile(folder.File())).Value();
    const std::vector<std::string> keys = KeyNames();
    std::vector<double> samples;
    int32_t round = 0;
    for (auto _ : state) {
        ChangeKeys(*store, keys, ++round);
        const double elapsed = TimeMicroseconds([&] {
            store->Flush();
            store->WaitForWriter();
        });
        state.SetIterationTime(elapsed / 1e6);
        samples.push_back(elapsed);
    }
    ReportDistribution(state, samples);
}
BENCHMARK(BM_StoreWriterCommits20ChangedKeys)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace keldra::engine
