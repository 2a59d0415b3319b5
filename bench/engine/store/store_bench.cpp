// Sustained store writes: commits batched by Tick (as the game runs) against a commit after
// every write. Files go to $SCRAPLINE_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store.h"

namespace {
namespace fs = std::filesystem;

void RemoveBenchFile(const fs::path& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::remove(path.string() + suffix);
  }
}

fs::path BenchFile(const std::string& name) {
  const char* dir = std::getenv("SCRAPLINE_BENCH_DIR");
  const fs::path folder = dir != nullptr ? fs::path(dir) : fs::temp_directory_path();
  fs::path path = folder / ("scrapline_bench_" + name + ".db");
  RemoveBenchFile(path);
  return path;
}

std::string NumberedKey(std::string_view base, int n) {
  std::string key(base);
  key += std::to_string(n);
  return key;
}

std::vector<std::string> KeyNames(int count) {
  std::vector<std::string> keys;
  keys.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    keys.push_back(NumberedKey("TurretHealthData", k));
  }
  return keys;
}

double NowSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Runs `loop(store, keys)` on a store opened in a fresh file named after `name`, with
// state.range(0) keys, and removes the file afterwards (the store is closed first).
template <class Loop>
void RunOnFreshStore(benchmark::State& state, const std::string& name, Loop loop) {
  const fs::path path = BenchFile(name);
  const std::vector<std::string> keys = KeyNames(static_cast<int>(state.range(0)));
  {
    engine::StoreOpenResult opened = engine::Store::Open(path.string());
    loop(*opened.store, keys);
  }
  RemoveBenchFile(path);
}

// The game's way: every write lands in memory; Tick (once per frame, here once per write,
// which is more often than any frame) commits at most every 0.25 s.
void BM_WritesBatchedByTick(benchmark::State& state) {
  RunOnFreshStore(state, "batched",
                  [&](engine::Store& store, const std::vector<std::string>& keys) {
                    int32_t value = 0;
                    size_t k = 0;
                    for (auto _ : state) {
                      store.SetInt(keys[k], ++value);
                      store.Tick(NowSeconds());
                      if (++k == keys.size()) {
                        k = 0;
                      }
                    }
                    store.Flush();
                  });
  state.SetItemsProcessed(state.iterations());
}

// For comparison: one transaction per write.
void BM_CommitPerWrite(benchmark::State& state) {
  RunOnFreshStore(state, "per_write",
                  [&](engine::Store& store, const std::vector<std::string>& keys) {
                    int32_t value = 0;
                    size_t k = 0;
                    for (auto _ : state) {
                      store.SetInt(keys[k], ++value);
                      store.Flush();
                      if (++k == keys.size()) {
                        k = 0;
                      }
                    }
                  });
  state.SetItemsProcessed(state.iterations());
}

// One commit of many changed keys, as a Tick after a busy quarter second writes it.
void BM_CommitOfChangedKeys(benchmark::State& state) {
  RunOnFreshStore(state, "commit_keys",
                  [&](engine::Store& store, const std::vector<std::string>& keys) {
                    int32_t value = 0;
                    for (auto _ : state) {
                      ++value;
                      for (const std::string& key : keys) {
                        store.SetInt(key, value);
                      }
                      store.Flush();
                    }
                  });
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_WritesBatchedByTick)->Arg(1)->Arg(64);
BENCHMARK(BM_CommitPerWrite)->Arg(1)->Arg(64);
BENCHMARK(BM_CommitOfChangedKeys)->Arg(64)->Arg(1000);

}  // namespace
