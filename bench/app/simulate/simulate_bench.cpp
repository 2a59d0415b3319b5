// Simulated game seconds per wall second of the balance simulator on the project's data: four
// normal battles of a three-turret profile, one job and four jobs (each battle in its own
// process). The speed-up is the ratio of the two "game_s_per_wall_s" counters.
#include <benchmark/benchmark.h>

#include <string>

#include "app/simulate/seed_runner.h"
#include "engine/platform/log.h"

namespace {

app::SimulationSetup ThreeTurretSetup() {
  app::SimulationSetup setup;
  setup.dataDir = SCRAPLINE_BENCH_DATA_DIR;
  setup.seconds = 60.0;
  auto& p = setup.profile;
  p["TutorialFinished"] = int32_t{1};
  p["PlayerMaxTurretCountData"] = int32_t{3};
  p["TurretCountData"] = int32_t{3};
  p["NormalStageData"] = int32_t{1};
  p["PlayerLevelData"] = int32_t{1};
  for (int i = 0; i < 3; ++i) {
    p["TurretNumberData" + std::to_string(i)] = int32_t{i};
    p["TurretPosXData" + std::to_string(i)] = static_cast<float>(2 * i - 2);
    p["TurretPosZData" + std::to_string(i)] = 0.0f;
    p["TurretCountData" + std::to_string(i)] = int32_t{1};
  }
  return setup;
}

void BM_Simulate(benchmark::State& state) {
  engine::SetLogSink([](engine::LogLevel, std::string_view) {});
  const app::SimulationSetup setup = ThreeTurretSetup();
  const int jobs = static_cast<int>(state.range(0));
  double gameSeconds = 0.0;
  for (auto _ : state) {
    const std::vector<std::vector<app::SeedResult>> results = app::RunSeeds({setup}, 1, 4, jobs);
    for (const app::SeedResult& r : results.front()) {
      if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
      }
      gameSeconds += r.seconds;
    }
  }
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  engine::SetLogSink({});
}
BENCHMARK(BM_Simulate)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
