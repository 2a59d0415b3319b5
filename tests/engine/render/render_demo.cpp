// A small scene that shows every drawing feature: a lit ground, coloured primitives, a moving
// object with a trail, a looping particle burst, a line and a bobbing walker. Runs like the
// game (window or headless, with a script); with --check PNG it then verifies the screenshot.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/loop/desktop_loop.h"
#include "app/loop/run_options.h"
#include "engine/core/scene/world.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_system.h"
#include "engine/render/trail_renderer.h"
#include "tests/engine/render/demo_picture.h"

namespace demo {

using namespace engine;

// Moves its entity round a circle in the ground plane, centred on (0, 0.6, 1.5). The position is
// worked out afresh from world time each frame, so no error builds up. At speed 1.6 one lap takes
// 2π / 1.6, about 3.9 seconds.
class Orbit : public Component {
  SCRAPLINE_COMPONENT(Orbit)
 public:
  float radius = 2.5f;
  float speed = 1.6f;

 protected:
  void OnFrame() override {
    float t = GetWorld().Time().Now() * speed;
    GetTransform().SetPosition({radius * std::cos(t), 0.6f, 1.5f + radius * std::sin(t)});
  }
};

// Each call adds one more Material to the same entity, so the returned pointer is how a caller
// reaches its own one.
Material* Look(Entity* looks, Color color, bool flat = false, Color emission = {0, 0, 0, 1}) {
  Material* m = looks->AddComponent<Material>();
  m->color = color;
  m->flatShading = flat;
  m->emission = emission;
  return m;
}

// Returns the entity so that callers can add to it. The standing props pass half their height as
// y, such as 0.7 for the cylinder 1.4 high, which rests them on the ground at y 0.
Entity* Prop(World& world, const char* name, MeshShape shape, glm::vec3 size, Material* m,
             glm::vec3 at) {
  Entity* e = world.CreateEntity(name);
  e->GetTransform().SetPosition(at);
  MeshRenderer* r = e->AddComponent<MeshRenderer>();
  r->shape = shape;
  r->size = size;
  r->SetMaterial(m);
  return e;
}

struct Scene {
  std::vector<std::pair<std::string, glm::vec3>> marks;  // where objects stand, to check
  // A ground point clear of every prop; Check takes its colour as the reference for all marks.
  glm::vec3 emptyGround;
};

Scene Build(World& world) {
  Scene s;
  Entity* looks = world.CreateEntity("Looks");
  Entity* camera = world.CreateEntity("Main Camera");
  camera->SetTag("PrimaryCamera");
  camera->GetTransform().SetPosition({0, 9, -6.5f});
  // Pitched 55 degrees down from height 9, the middle of the view meets the ground 9 / tan(55°),
  // about 6.3, ahead of the camera, near z = -0.2.
  camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0)));
  Camera* cam = camera->AddComponent<Camera>();
  cam->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  Entity* sun = world.CreateEntity("Sun");
  // The right-hand rotation applies first: the turn of -30 degrees about y, then the tilt of 50
  // about x. Swapping them gives another light direction.
  sun->GetTransform().SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)) *
                                  glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0)));
  sun->AddComponent<Light>();

  Prop(world, "Ground", MeshShape::Plane, {9, 0, 12}, Look(looks, {0.45f, 0.72f, 0.36f, 1}),
       {0, 0, 1.5f})
      ->GetComponent<MeshRenderer>()
      ->castShadows = false;
  Prop(world, "Red box", MeshShape::Box, {1, 1, 1}, Look(looks, {0.9f, 0.2f, 0.15f, 1}),
       {-2.5f, 0.5f, 0});
  Prop(world, "Gold cylinder", MeshShape::Cylinder, {1, 1.4f, 1},
       Look(looks, {0.95f, 0.75f, 0.15f, 1}), {2.5f, 0.7f, 0});
  Prop(world, "Blue cone", MeshShape::Cone, {1, 1.5f, 1}, Look(looks, {0.2f, 0.4f, 0.95f, 1}, true),
       {0, 0.75f, 4.5f});
  Material* purple = Look(looks, {0.6f, 0.3f, 0.8f, 1});
  Entity* walker =
      Prop(world, "Walker", MeshShape::Capsule, {0.7f, 1.4f, 0.7f}, purple, {-1, 0.7f, -1.5f});
  AnimationClip* bob = walker->AddComponent<AnimationClip>();
  bob->parameter = "Walk";
  bob->loop = true;
  bob->duration = 0.5f;
  bob->wave = ClipWave::Bounce;
  bob->positionOffset = {0, 0.15f, 0};
  walker->AddComponent<Animator>()->SetBool("Walk", true);

  // Starts where Orbit puts it at time zero: (radius, 0.6, 1.5).
  Entity* mover = Prop(world, "Mover", MeshShape::Sphere, {0.6f, 0.6f, 0.6f},
                       Look(looks, {1, 1, 1, 1}, false, {0.3f, 0.3f, 0.3f, 1}), {2.5f, 0.6f, 1.5f});
  mover->AddComponent<Orbit>();
  TrailRenderer* trail = mover->AddComponent<TrailRenderer>();
  trail->time = 0.6f;
  trail->width = 0.35f;
  trail->color = {1, 0.95f, 0.4f, 0.9f};

  Entity* burst = world.CreateEntity("Burst");
  burst->GetTransform().SetPosition({1.5f, 0.8f, 5.5f});
  // Inactive while the effect is filled in, so it becomes active with all its settings in place.
  burst->SetActive(false);
  ParticleEffect* fx = burst->AddComponent<ParticleEffect>();
  fx->looping = true;
  fx->duration = 0.4f;
  fx->burstCount = 30;
  fx->rate = 30;
  fx->size = 0.35f;
  fx->speed = 2.5f;
  fx->gravity = 2.0f;
  burst->SetActive(true);

  LineRenderer* line = world.CreateEntity("Line")->AddComponent<LineRenderer>();
  line->positions = {{-3.5f, 0.1f, 7}, {3.5f, 0.1f, 7}};
  line->width = 0.25f;
  line->color = {1, 1, 1, 1};

  // Hand-kept points on the props, not their centres: the red box's is its top edge towards the
  // camera, y 0.5 + 0.5 and z 0 - 0.5. Moving a prop means moving its mark. The mover has none,
  // since its place depends on when the picture is taken.
  s.marks = {{"red box", {-2.5f, 1.0f, -0.5f}},
             {"gold cylinder", {2.5f, 1.4f, 0}},
             {"blue cone", {0, 0.5f, 4.5f}},
             {"walker", {-1, 0.8f, -1.5f}},
             {"line", {0, 0.1f, 7}},
             {"particles", {1.5f, 1.0f, 5.5f}}};
  // About 3.8 from the centre of the orbit of radius 2.5, so the mover and its trail stay off it.
  s.emptyGround = {-3.5f, 0, 3};
  return s;
}

// Checks that the picture is not blank and that each object shows where it stands.
int Check(World& world, const Scene& scene, const std::string& path) {
  Picture pic;
  if (!pic.Load(path)) {
    return 1;
  }
  Camera* cam = Camera::Primary(world);
  // The parameter is a point and hides the World of the same name. The result counts y from the
  // bottom, as Picture::At expects.
  auto screen = [&](glm::vec3 world) {
    glm::vec3 s = cam->WorldToScreenPoint(world);
    return glm::ivec2(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // Failures add up from here on, so one run reports every problem; only an unreadable picture
  // ends the check early.
  int failures = CheckNotBlank(pic);
  glm::ivec2 g = screen(scene.emptyGround);
  glm::ivec3 ground = pic.At(g.x, g.y);
  // The third row from the top. This colour is printed but decides nothing.
  glm::ivec3 sky = pic.At(pic.w / 2, pic.h - 3);
  std::printf("check: ground (%d %d %d) sky (%d %d %d)\n", ground.x, ground.y, ground.z, sky.x,
              sky.y, sky.z);
  if (!(ground.y > ground.x && ground.y > ground.z)) {
    std::fprintf(stderr, "check: the ground is not green\n");
    ++failures;
  }
  for (const auto& [name, pos] : scene.marks) {
    glm::ivec2 s = screen(pos);
    glm::ivec3 c = pic.At(s.x, s.y);
    // Sum of the three channel differences, 0 to 765. A colour 20 away in each channel gives 60
    // and just passes. A mark outside the picture reads the nearest edge pixel, because At clamps.
    int diff = std::abs(c.x - ground.x) + std::abs(c.y - ground.y) + std::abs(c.z - ground.z);
    std::printf("check: %s at (%d, %d): (%d %d %d), %d from the ground\n", name.c_str(), s.x, s.y,
                c.x, c.y, c.z, diff);
    if (diff < 60) {
      std::fprintf(stderr, "check: %s does not show\n", name.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace demo

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Taken out before the options are parsed, because any leftover argument is an error there.
  const std::string check = demo::TakeValue(args, "--check");
  engine::RunOptions options;
  if (!demo::ParseDemoOptions("render_demo", args, options)) {
    return 2;
  }
  options.title = "Scrapline render demo";
  engine::World world;
  world.AddSystem<engine::RenderSystem>();
  demo::Scene scene = demo::Build(world);
  int code = app::RunToEnd(world, options);
  // A failed run keeps its own exit code and skips the check, so a picture left from an earlier
  // run is not judged.
  if (code != 0 || check.empty()) {
    return code;
  }
  return demo::Check(world, scene, check);
}
