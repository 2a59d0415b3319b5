// A normal battle played from the game's own scene data as it comes: ten legend turrets with
// two weapons each at a high stage. The turrets kill most enemies soon after they appear, so
// only a few are alive at a time (the counters give the averages of enemies and bullets
// alive); held_battle_bench keeps a fixed number of enemies on the field instead. It runs
// with the first-run tutorial still running (its marker follows an enemy) and finished, and
// counts the heap allocations of every frame after the first 600 of the battle.
#include <benchmark/benchmark.h>

#include "battle_fixture.h"
#include "engine/core/scene/world.h"
#include "engine/store/store.h"
#include "game/core/constant.h"

namespace {

// Two rows of five, 2 apart, either side of the field's middle.
glm::vec2 TwoRows(int i) {
  return {-4.0f + 2.0f * static_cast<float>(i % 5), i < 5 ? -1.5f : 1.5f};
}

constexpr int WARM_UP = 300;            // five seconds: waves are out
constexpr int STEADY_FROM_FRAME = 600;  // allocations are counted from here on

void BM_BusyBattleFrame(benchmark::State& state, bool tutorialFinished) {
  bench::BattleFixture battle(static_cast<int>(state.range(0)), TwoRows, tutorialFinished);
  battle.StartNormalBattle();
  for (int i = 0; i < WARM_UP; ++i) {
    battle.world->Step(bench::FRAME);
  }
  bench::AliveCounts alive(STEADY_FROM_FRAME - WARM_UP);
  for (auto _ : state) {
    battle.world->Step(bench::FRAME);
    alive.AfterFrame(state, *battle.world);
  }
  alive.Report(state);
  state.counters["stage"] =
      static_cast<double>(engine::Store::Current().GetInt(game::Constant::NormalStageData));
  state.counters["entities"] = static_cast<double>(battle.world->EntityCount());
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_BusyBattleFrame, tutorial_running, bench::TUTORIAL_RUNNING)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusyBattleFrame, tutorial_finished, bench::TUTORIAL_FINISHED)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
