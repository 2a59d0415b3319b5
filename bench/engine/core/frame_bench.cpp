/*
 * Times a headless world step over many entities whose component reads the frame time and moves
 * its transform.
 */
#include <benchmark/benchmark.h>

#include "engine/core/scene/world.h"

namespace {

class Spinner : public engine::Component {
  SCRAPLINE_COMPONENT(Spinner)
 public:
  float angle = 0;

 protected:
  void OnFrame() override {
    angle += 90.0f * GetWorld().Time().DeltaTime();
    GetTransform().SetLocalPosition({angle, 0, 0});
  }
};

// One headless frame with N active objects, each with one updating component.
void BM_HeadlessFrame(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    world.CreateEntity("spinner")->AddComponent<Spinner>();
  }
  // One untimed step first, so work that only the first frame has to do stays out of the
  // measurement.
  world.Step(1.0f / 60.0f);
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
