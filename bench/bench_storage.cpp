// bench-deps: engine_storage
// Store writes and reads as the game makes them: one key at a time, each durable when the call
// returns. The SQLite store (WAL, synchronous NORMAL, in-memory mirror, checkpoints on its own
// thread) is measured beside a
// naive store that rewrites a whole file of 200 keys on every set, which is what a plain
// "serialise everything, rename over the old file" save would cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 200;
constexpr int kSets = 20000;
constexpr int kGetsPerSample = 16;  // a clock read costs about as much as a get

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "sniper-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back("_#UEs_Achievement_CurrentPoints_Kill " + std::to_string(i));
    return keys;
}

struct Percentiles {
    double p50 = 0, p99 = 0, p999 = 0, max = 0;
    double over1ms = 0;  // stalls: a checkpoint (two fsyncs) on the caller's thread shows here
};

Percentiles Of(std::vector<double>& ns) {
    if (ns.empty()) return {};
    std::sort(ns.begin(), ns.end());
    const auto slow = static_cast<double>(ns.end() - std::upper_bound(ns.begin(), ns.end(), 1.0e6));
    auto at = [&](double q) {
        return ns[std::min(ns.size() - 1, static_cast<size_t>(q * static_cast<double>(ns.size())))];
    };
    return {at(0.50), at(0.99), at(0.999), ns.back(), slow};
}

void Report(benchmark::State& state, const char* prefix, const Percentiles& p) {
    state.counters[std::string(prefix) + "_p50_ns"] = p.p50;
    state.counters[std::string(prefix) + "_p99_ns"] = p.p99;
    state.counters[std::string(prefix) + "_p99.9_ns"] = p.p999;
    state.counters[std::string(prefix) + "_max_ns"] = p.max;
    state.counters[std::string(prefix) + "_over_1ms"] = p.over1ms;
}

// The figures of the SQLite store, kept for the naive store's ratio.
Percentiles sqliteSet, sqliteGet;

// ---------------------------------------------------------------- naive store

class RewriteFileStore {
public:
    explicit RewriteFileStore(fs::path file)
        : file_(std::move(file)), temp_(file_.string() + ".tmp") {}
    void SetInt(const std::string& key, int value) {
        values_[key] = value;
        FILE* f = std::fopen(temp_.c_str(), "wb");
        if (f == nullptr) return;
        for (const auto& [k, v] : values_)
            std::fprintf(f, "%s\t%d\n", k.c_str(), v);
        std::fclose(f);
        std::rename(temp_.c_str(), file_.c_str());
    }
    int GetInt(const std::string& key, int defaultValue) const {
        auto it = values_.find(key);
        return it == values_.end() ? defaultValue : it->second;
    }

private:
    std::map<std::string, int> values_;
    fs::path file_;
    std::string temp_;
};

// ---------------------------------------------------------------- benchmarks

template <class Store>
void RunSets(benchmark::State& state, Store& store, const std::vector<std::string>& keys,
             std::vector<double>& ns) {
    ns.reserve(kSets);
    int i = 0;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<size_t>(i) % keys.size()];
        auto t0 = Clock::now();
        store.SetInt(key, ++i);  // always a new value: no write is skipped
        auto t1 = Clock::now();
        ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
}

template <class Store>
Percentiles MeasureGets(Store& store, const std::vector<std::string>& keys) {
    std::vector<double> ns;
    ns.reserve(kSets);
    int sink = 0;
    for (int s = 0; s < kSets; ++s) {
        auto t0 = Clock::now();
        for (int j = 0; j < kGetsPerSample; ++j)
            sink +=
                store.GetInt(keys[static_cast<size_t>(s * kGetsPerSample + j) % keys.size()], 0);
        auto t1 = Clock::now();
        ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / kGetsPerSample);
    }
    benchmark::DoNotOptimize(sink);
    return Of(ns);
}

void BM_SetInt_Sqlite(benchmark::State& state) {
    TempFolder dir;
    auto opened = engine::PrefsStore::Open(dir.path());
    if (!opened.ok()) {
        state.SkipWithError(opened.error.message().c_str());
        return;
    }
    auto& store = *opened.store;
    const auto keys = Keys();
    for (const auto& k : keys)
        store.SetInt(k, 0);
    std::vector<double> ns;
    RunSets(state, store, keys, ns);
    sqliteSet = Of(ns);
    sqliteGet = MeasureGets(store, keys);
    Report(state, "set", sqliteSet);
    Report(state, "get", sqliteGet);
    state.counters["write_failures"] = static_cast<double>(store.writeFailures());
    // Proof that the log was folded while the sets ran, off this thread.
    state.counters["background_checkpoints"] = static_cast<double>(store.backgroundCheckpoints());
}
BENCHMARK(BM_SetInt_Sqlite)->Iterations(kSets)->Unit(benchmark::kMicrosecond);

void BM_SetInt_RewriteWholeFile(benchmark::State& state) {
    TempFolder dir;
    RewriteFileStore store(dir.path() / "prefs.txt");
    const auto keys = Keys();
    for (const auto& k : keys)
        store.SetInt(k, 0);
    std::vector<double> ns;
    RunSets(state, store, keys, ns);
    const Percentiles set = Of(ns);
    const Percentiles get = MeasureGets(store, keys);
    Report(state, "set", set);
    Report(state, "get", get);
    if (sqliteSet.p50 > 0) {
        state.counters["set_p50_ratio_vs_sqlite"] = set.p50 / sqliteSet.p50;
        state.counters["set_p99_ratio_vs_sqlite"] = set.p99 / sqliteSet.p99;
        state.counters["get_p50_ratio_vs_sqlite"] = get.p50 / sqliteGet.p50;
    }
}
BENCHMARK(BM_SetInt_RewriteWholeFile)->Iterations(kSets)->Unit(benchmark::kMicrosecond);

// A read from the mirror, timed by the library itself.
void BM_GetInt_Mirror(benchmark::State& state) {
    auto store = engine::PrefsStore::InMemory();
    const auto keys = Keys();
    for (const auto& k : keys)
        store->SetInt(k, 1);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt(keys[i++ % keys.size()], 0));
}
BENCHMARK(BM_GetInt_Mirror);

}  // namespace

BENCHMARK_MAIN();
