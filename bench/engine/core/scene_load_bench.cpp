#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/scene/project_config.h"
#include "engine/core/scene/scene_loader.h"
#include "engine/core/scene/world.h"

namespace {

const char* const PROJECT = R"({"layers": {"Default": 0}, "tags": ["NoTag"], "collisions": {}})";

// A scene whose one top object holds `count` plain children side by side.
std::string WideScene(int count) {
  std::string text = R"({"objects": [{"name": "Wide", "children": [)";
  for (int i = 0; i < count; ++i) {
    text += i ? ",\n" : "\n";
    text += R"({"name": "c)" + std::to_string(i) + R"("})";
  }
  text += "]}]}";
  return text;
}

// Reading and checking a scene costs the same for each object, however many siblings it
// has. Above the budget of objects the scene is refused, but only once all of it was read
// and counted, so the time is the reading's in every case.
void BM_ReadWideScene(benchmark::State& state) {
  engine::ProjectConfig project;
  project.LoadText(PROJECT, "project.json");
  const engine::DataFile file{"Wide.json", WideScene(static_cast<int>(state.range(0)))};
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::CheckScene(std::vector<std::string>(), project, file));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadWideScene)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Making the objects too, below the budget.
void BM_LoadWideScene(benchmark::State& state) {
  engine::ProjectConfig project;
  project.LoadText(PROJECT, "project.json");
  const engine::DataFile file{"Wide.json", WideScene(static_cast<int>(state.range(0)))};
  for (auto _ : state) {
    engine::World world;
    const engine::DataReport report = engine::BuildScene(world, project, file);
    if (!report.Ok()) {
      state.SkipWithError(report.Message().c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadWideScene)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(150000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

std::string ManyTags(int count) {
  std::string text = R"({"layers": {"Default": 0}, "collisions": {}, "tags": ["NoTag")";
  for (int i = 0; i < count; ++i) {
    text += ", \"t" + std::to_string(i) + "\"";
  }
  text += "]}";
  return text;
}

void BM_LoadManyTags(benchmark::State& state) {
  const std::string text = ManyTags(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::ProjectConfig project;
    benchmark::DoNotOptimize(project.LoadText(text, "project.json"));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadManyTags)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
