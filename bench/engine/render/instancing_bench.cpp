// Frame time and draw calls for a battle-sized crowd of instanced meshes. Needs a display
// (run under xvfb-run for Mesa's software GL).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene/world.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

namespace engine {
namespace {

// Builds the draw list by hand, with no world behind it. `kinds` is the number of distinct looks
// and must not be zero, since the index is taken modulo it. The ground plane goes in first, so a
// count of 500 gives 501 meshes.
DrawList Crowd(int count, int kinds) {
  DrawList list;
  const MeshShape shapes[] = {MeshShape::Capsule, MeshShape::Box, MeshShape::Sphere,
                              MeshShape::Cylinder, MeshShape::Cone};
  list.meshes.push_back(
      {{MeshShape::Plane, {30, 0, 30}}, {{0.45f, 0.7f, 0.35f, 1}}, glm::mat4(1), 1, false});
  for (int i = 0; i < count; ++i) {
    // k sets both shape and colour. Shapes repeat after five while the colour goes on changing:
    // with 20 kinds, k = 7 is a sphere (7 % 5 = 2) with red 1.0 and blue 0.2.
    int k = i % kinds;
    MeshInstance m;
    m.mesh = {shapes[k % 5], glm::vec3(0.6f), 12};
    m.look.baseColor = {0.3f + 0.1f * static_cast<float>(k), 0.5f,
                        0.9f - 0.1f * static_cast<float>(k), 1};
    // Rows of 25, one unit apart: i = 27 is column 2 of row 1, at x = -10, z = -9.
    float x = static_cast<float>(i % 25) - 12.0f;
    float z = static_cast<float>(i / 25) - 10.0f;
    m.model = glm::translate(glm::mat4(1), glm::vec3(x, 0.3f, z));
    list.meshes.push_back(m);
  }
  return list;
}

// BM_WorldFrame gives its camera component the same position and 50 degree tilt; change both
// together to keep the views alike.
CameraView BattleCamera() {
  CameraView cam;
  cam.pose.position = {0, 18, -16};
  cam.pose.rotation = glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0));
  cam.clearColor = {0.55f, 0.75f, 0.95f, 1};
  return cam;
}

// A window and a renderer on its context; false (the benchmark skipped) without a display.
bool OpenGl(benchmark::State& state, std::unique_ptr<Window>& window,
            std::unique_ptr<GlRenderer>& renderer) {
  std::string error;
  window = Window::Open({"bench", {540, 960}, false, false}, error);
  if (window) {
    renderer = GlRenderer::Create(error);
  }
  // One check covers both failures: without a window Create is not tried, so a renderer passed in
  // empty stays null and `error` holds the window's message.
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

void BM_Instanced(benchmark::State& state) {
  std::unique_ptr<Window> window;
  // Declared after the window so that it is destroyed first, while the window it draws to still
  // exists.
  std::unique_ptr<GlRenderer> renderer;
  if (!OpenGl(state, window, renderer)) {
    return;
  }
  DrawList list = Crowd(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  CameraView cam = BattleCamera();
  std::vector<WindowEvent> events;
  Pointer pointer;
  for (auto _ : state) {
    window->PumpEvents(events, pointer);
    renderer->BeginFrame(window->Size());
    renderer->DrawCamera(cam, list);
    window->Present();
  }
  state.counters["draw_calls"] = renderer->Stats().drawCalls;
  state.counters["instances"] = renderer->Stats().instances;
  state.counters["triangles"] = renderer->Stats().triangles;
}
// Both runs draw 500 instances: 5 kinds give 100 of each look, 20 kinds give 25. Real time also
// counts any waiting in Present, which CPU time would miss.
BENCHMARK(BM_Instanced)
    ->Args({500, 5})
    ->Args({500, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole frame as the game pays for it: 500 mesh renderer components gathered from the
// world, batched and drawn, plus one world step.
void BM_WorldFrame(benchmark::State& state) {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  if (!OpenGl(state, window, renderer)) {
    return;
  }
  World world;
  RenderSystem* render = world.AddSystem<RenderSystem>();
  render->SetRenderer(renderer.get());
  render->SetFramebufferSize(window->Size());
  Entity* looks = world.CreateEntity("Looks");
  std::vector<Material*> materials;
  for (int k = 0; k < 5; ++k) {
    materials.push_back(looks->AddComponent<Material>());
    materials.back()->color = {0.2f * static_cast<float>(k), 0.5f, 0.8f, 1};
  }
  Entity* cam = world.CreateEntity("Camera");
  cam->GetTransform().SetPosition({0, 18, -16});
  cam->GetTransform().SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
  cam->AddComponent<Camera>();
  world.CreateEntity("Sun")->AddComponent<Light>();
  const MeshShape shapes[] = {MeshShape::Capsule, MeshShape::Box, MeshShape::Sphere,
                              MeshShape::Cylinder, MeshShape::Cone};
  for (int i = 0; i < 500; ++i) {
    Entity* e = world.CreateEntity("Unit");
    e->GetTransform().SetPosition(
        {static_cast<float>(i % 25) - 12.0f, 0.3f, static_cast<float>(i / 25) - 10.0f});
    MeshRenderer* r = e->AddComponent<MeshRenderer>();
    r->shape = shapes[i % 5];
    r->size = glm::vec3(0.6f);
    // The shape changes with every unit and the material with every fifth, so 25 units in a row
    // cover all 25 pairs: i = 7 has shape 2 and material 1. Each pair occurs 20 times among the
    // 500.
    r->SetMaterial(materials[(i / 5) % 5]);
  }
  std::vector<WindowEvent> events;
  Pointer pointer;
  for (auto _ : state) {
    window->PumpEvents(events, pointer);
    // Simulated time advances by a fixed 1/60 s however long the frame really took.
    world.Step(1.0f / 60.0f);
    window->Present();
  }
  state.counters["draw_calls"] = render->LastStats().drawCalls;
  state.counters["instances"] = render->LastStats().instances;
  // The system was lent a raw pointer; it is taken back before the locals that own the renderer
  // and window go.
  render->SetRenderer(nullptr);
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace engine
