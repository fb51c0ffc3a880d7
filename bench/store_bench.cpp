#include "store/Keys.h"
#include "store/SaveStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TempSave
{
    fs::path dir;
    fs::path file;
    TempSave()
    {
        std::string pattern = (fs::temp_directory_path() / "brickfield-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        file = dir / "save.db";
    }
    ~TempSave() { fs::remove_all(dir); }
};

/// Per-iteration times, reported as percentiles because the mean hides the checkpoint spikes.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// What a busy Play frame asks of the store: the per-frame reads of a few
// objects, a couple of writes and the end-of-frame hand-over.
void BM_StoreFrame(benchmark::State& state)
{
    TempSave temp;
    auto store = SaveStore::Open(temp.file);
    SaveStore::SetCurrent(store.get());
    for (int stage = 1; stage <= 50; ++stage)
        SaveStore::WriteInt(Keys::Unlock(stage), 1);
    store->Flush();

    std::vector<double> micros;
    micros.reserve(1 << 20);
    double now = 0;
    int second = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int sum = SaveStore::ReadInt(Keys::Coin, 0) + SaveStore::ReadInt(Keys::PlayerLife, 0) +
                  SaveStore::ReadInt(Keys::IsGameClear, 0) + SaveStore::ReadInt(Keys::IsGameOver, 0) +
                  SaveStore::ReadInt(Keys::Retry, 0) + SaveStore::ReadInt(Keys::Ball_Speed_UP, 0) +
                  SaveStore::ReadInt(Keys::Ball_Speed_Down, 0) + SaveStore::ReadInt(Keys::Ball_Activ, 0) +
                  SaveStore::ReadInt(Keys::Bullet_Activ, 0) + SaveStore::ReadInt(Keys::BossLevel, 0);
        benchmark::DoNotOptimize(sum);
        ++second;
        SaveStore::WriteInt(Keys::Second, second / 60);
        SaveStore::WriteInt(Keys::Coin, second);
        SaveStore::WriteInt(Keys::Ball_Activ, second & 1);
        now += 1.0 / 60.0;
        store->EndOfFrame(now);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    store->Flush();
    SaveStore::SetCurrent(nullptr);
    ReportPercentiles(state, micros);
    state.counters["commits"] = static_cast<double>(store->CommitCount());
}
BENCHMARK(BM_StoreFrame);

// One commit as the writer makes it, timed from the hand-over until it is on
// disk (so it includes waking the writer thread).
void BM_StoreCommit(benchmark::State& state)
{
    TempSave temp;
    auto store = SaveStore::Open(temp.file);
    std::vector<double> micros;
    int n = 0;
    for (auto _ : state) {
        ++n;
        store->Write(Keys::Coin, n);
        store->Write(Keys::Second, n);
        store->Write(Keys::StageLevel, n);
        store->Write(Keys::ClearStageNon, n);
        auto start = std::chrono::steady_clock::now();
        store->Flush();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_StoreCommit)->UseRealTime();

/// A save with every key the game stores, each written once.
void WriteFullSave(const fs::path& file)
{
    auto store = SaveStore::Open(file);
    for (const Keys::KnownKey& k : Keys::AllKeys())
        store->Write(k.name, k.range.hi);
    store->Flush();
}

// Opening a full save: the integrity check, the load, the backup beside it.
void BM_StoreOpenFullSave(benchmark::State& state)
{
    TempSave temp;
    WriteFullSave(temp.file);
    for (auto _ : state) {
        auto store = SaveStore::Open(temp.file);
        benchmark::DoNotOptimize(store->Read(Keys::Coin, 0));
    }
}
BENCHMARK(BM_StoreOpenFullSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The check alone on a full save, with the quick check beside it for scale.
void BM_StoreCheckFullSave(benchmark::State& state)
{
    TempSave temp;
    WriteFullSave(temp.file);
    sqlite3* db = nullptr;
    sqlite3_open_v2(temp.file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char* sql = state.range(0) ? "PRAGMA integrity_check" : "PRAGMA quick_check";
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        benchmark::DoNotOptimize(sqlite3_step(stmt));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    state.SetLabel(sql);
}
BENCHMARK(BM_StoreCheckFullSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
