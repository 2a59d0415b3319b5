// The drawing components without a window: nothing here makes a GL call.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <utility>

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/input/script.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_script_commands.h"
#include "engine/render/render_system.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Adds one entry per frame, so the position in `downs` tells in which frame the press was seen.
struct Watcher : Component {
  SCRAPLINE_COMPONENT(Watcher)
  std::vector<int> downs;
  void OnFrame() override { downs.push_back(GetInput(GetWorld()).PointerDown() ? 1 : 0); }
};

class RenderComponents : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step(FRAME);
    }
  }
  // All materials live on the one Looks entity, so destroying the entity of one destroys the
  // others too.
  Material* MakeMaterial(Color c) {
    Material* m = looks->AddComponent<Material>();
    m->color = c;
    return m;
  }
  MeshRenderer* MakeMesh(MeshShape shape, Material* m, glm::vec3 at = {}) {
    Entity* e = world.CreateEntity("Mesh");
    e->GetTransform().SetPosition(at);
    MeshRenderer* r = e->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->SetMaterial(m);
    return r;
  }

  World world;
  // Must stay below `world`, which has to be constructed before it can create an entity.
  Entity* looks = world.CreateEntity("Looks");
};

TEST_F(RenderComponents, ObjectsSharingMeshAndMaterialFormOneBatch) {
  // 300 enemies of 3 kinds and 3 colours, turrets of 2 kinds: 11 pairs in all.
  Material* colours[] = {MakeMaterial({1, 0, 0, 1}), MakeMaterial({0, 1, 0, 1}),
                         MakeMaterial({0, 0, 1, 1})};
  const MeshShape kinds[] = {MeshShape::Capsule, MeshShape::Sphere, MeshShape::Box};
  for (int i = 0; i < 300; ++i) {
    // The two indices run through all nine pairs of shape and colour: i = 4 gives a sphere in the
    // second colour. With the cylinder and the cone that makes 11.
    MakeMesh(kinds[i % 3], colours[(i / 3) % 3]);
  }
  MakeMesh(MeshShape::Cylinder, colours[0]);
  MakeMesh(MeshShape::Cone, colours[0]);
  DrawList list;
  RenderSystem::Gather(world, list);
  EXPECT_EQ(list.meshes.size(), 302u);
  // The mask has every bit set, so no mesh is left out because of its layer.
  EXPECT_EQ(BuildBatches(list.meshes, ~0u).size(), 11u);

  // A second material with the same look batches with the first.
  MakeMesh(MeshShape::Cone, MakeMaterial({1, 0, 0, 1}));
  RenderSystem::Gather(world, list);
  EXPECT_EQ(BuildBatches(list.meshes, ~0u).size(), 11u);
}

TEST_F(RenderComponents, DisabledInactiveAndSwappedRenderersAreFollowed) {
  Material* red = MakeMaterial({1, 0, 0, 1});
  Material* grey = MakeMaterial({0.5f, 0.5f, 0.5f, 1});
  MeshRenderer* a = MakeMesh(MeshShape::Box, red);
  MeshRenderer* b = MakeMesh(MeshShape::Box, red);
  MeshRenderer* c = MakeMesh(MeshShape::Box, red);
  // Two different ways to drop out of drawing: `a` has its component disabled, `b` its whole
  // entity deactivated. Only `c` should remain.
  a->SetEnabled(false);
  b->GetEntity().SetActive(false);
  DrawList list;
  RenderSystem::Gather(world, list);
  ASSERT_EQ(list.meshes.size(), 1u);
  c->SetMaterial(grey);  // a turret breaks
  // Gathering into the same list replaces its contents; if it appended, index 0 would still hold
  // the old red look.
  RenderSystem::Gather(world, list);
  EXPECT_EQ(list.meshes[0].look.baseColor, grey->color);
  // This takes the shared Looks entity and with it `red`, so neither material pointer may be used
  // afterwards.
  world.Destroy(&grey->GetEntity());  // a destroyed material reads as none: plain grey
  Frames(1);
  RenderSystem::Gather(world, list);
  EXPECT_EQ(list.meshes[0].look, MaterialLook{});
}

TEST_F(RenderComponents, CamerasDrawByDepthAndWorkWithoutAWindow) {
  Camera* main = world.CreateEntity("Main")->AddComponent<Camera>();
  main->GetEntity().SetTag("PrimaryCamera");
  Camera* bars = world.CreateEntity("BackgroundCam")->AddComponent<Camera>();
  bars->depth = -2147483648.0f;
  bars->cullingMask = 0;
  Camera* ui = world.CreateEntity("Ui")->AddComponent<Camera>();
  ui->depth = 5;
  // Sorted by ascending depth and not by creation: `bars` was made second but comes first, and
  // `main` keeps the default depth between the two others.
  EXPECT_EQ(RenderSystem::CamerasInDrawOrder(world), (std::vector<Camera*>{bars, main, ui}));
  EXPECT_EQ(Camera::Primary(world), main);

  // Headless: the screen has the default size and the projection maths work.
  main->GetTransform().SetPosition({0, 10, -10});
  // From 10 up and 10 back, a pitch of 45 degrees looks straight at the origin, so the origin must
  // land in the middle of the 540 x 960 screen.
  main->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
  glm::vec3 centre = main->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 270.0f, 0.01f);
  EXPECT_NEAR(centre.y, 480.0f, 0.01f);
  Ray ray = main->RayThroughScreenPoint({270, 480});
  // The dot product of two unit vectors is 1 when they point the same way, so this compares
  // directions alone and leaves the ray's origin unchecked.
  EXPECT_NEAR(glm::dot(ray.direction, glm::normalize(glm::vec3(0, -1, 1))), 1.0f, 1e-4f);

  world.AddSystem<RenderSystem>();  // no renderer: OnDraw is a no-op
  Frames(3);
}

TEST_F(RenderComponents, TrailFollowsFadesAndIsWipedWhenTurnedOff) {
  Entity* bullet = world.CreateEntity("Bullet");
  TrailRenderer* trail = bullet->AddComponent<TrailRenderer>();
  // A quarter of a second is 15 frames. The ten moves below fit within it, so no point has expired
  // when the ribbon is first checked.
  trail->time = 0.25f;
  trail->widthMultiplier = 2.0f;
  Frames(1);
  for (int i = 0; i < 10; ++i) {
    bullet->GetTransform().Translate({0.2f, 0, 0});
    Frames(1);
  }
  Ribbon r = trail->BuildRibbon();
  ASSERT_GE(r.points.size(), 10u);
  EXPECT_EQ(r.points.front(), bullet->GetTransform().Position());  // head first
  EXPECT_FLOAT_EQ(r.widths.front(), trail->width * 2.0f);
  EXPECT_LT(r.colors.back().a, r.colors.front().a);
  // Standing still, the trail shrinks to nothing within its time.
  Frames(20);
  // The 20 frames of standing still last 0.33 s, longer than the 0.25 s a point lives.
  EXPECT_TRUE(trail->BuildRibbon().points.empty());
  // Turned off and on elsewhere: no streak from the old place.
  bullet->GetTransform().Translate({0.5f, 0, 0});
  // Lays fresh points near x = 2.5 just before the trail is turned off. If they survived, the loop
  // below would find them far above -40.
  Frames(1);
  trail->SetEnabled(false);
  // Moved while the trail is off, so the jump itself must not be recorded either.
  bullet->GetTransform().SetPosition({-50, 0, 0});
  trail->SetEnabled(true);
  Frames(1);
  for (const glm::vec3& p : trail->BuildRibbon().points) {
    EXPECT_LT(p.x, -40.0f);
  }
}

// Values no data check has seen (set in code) still cannot grow an effect or a trail without
// end: the counts are capped where they are used.
TEST_F(RenderComponents, AbsurdEffectsAndTrailsStayBounded) {
  Entity* e = world.CreateEntity("Runaway");
  // Set up while inactive, so that activation doesn't act on half-filled settings.
  e->SetActive(false);
  ParticleEffect* fx = e->AddComponent<ParticleEffect>();
  fx->playOnActivate = false;
  fx->burstCount = 2000000000;
  fx->rate = 1e7f;
  fx->looping = true;
  // Looping with a zero duration also covers a cycle that has no length to advance by.
  fx->duration = 0.0f;
  // Nothing expires during the run, so the particle cap alone can hold the count down.
  fx->lifetime = 1e30f;
  TrailRenderer* trail = e->AddComponent<TrailRenderer>();
  trail->time = 1e30f;
  trail->minVertexDistance = 0.0f;
  e->SetActive(true);
  fx->Play();
  for (int i = 0; i < 5000; ++i) {
    // Moves every frame, and with a minimum distance of 0 each move may add a trail point: up to
    // 5000 over the run.
    e->GetTransform().SetPosition(glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
    Frames(1);
  }
  // Equality and not just a bound: the huge burst should fill the effect right up to its cap.
  EXPECT_EQ(fx->ParticleCount(), ParticleEffect::MAX_PARTICLES);
  // The ribbon may have one point more than MAX_POINTS; its first point is the object's current
  // position.
  EXPECT_LE(trail->BuildRibbon().points.size(), TrailRenderer::MAX_POINTS + 1);
}

TEST_F(RenderComponents, ParticleEffectPlaysStopsAndLeavesTheGameRandomAlone) {
  Entity* e = world.CreateEntity("Spark");
  e->SetActive(false);  // set up as scene data would be, before any hook runs
  ParticleEffect* fx = e->AddComponent<ParticleEffect>();
  fx->playOnActivate = false;
  fx->duration = 0.2f;
  fx->lifetime = 0.3f;
  fx->burstCount = 8;
  e->SetActive(true);
  // A copy of the world's generator. It stays untouched while the effect plays, so both must still
  // give the same next number; a single draw by the effect would set them apart.
  Random reference = world.Random();
  Frames(1);
  EXPECT_TRUE(fx->IsStopped());
  fx->Play();
  EXPECT_TRUE(fx->IsPlaying());
  // The burst is there as soon as Play returns, before any frame has run.
  EXPECT_EQ(fx->ParticleCount(), 8);
  // 15 frames are 0.25 s: past the duration of 0.2, but within the 0.3 s lifetime of the burst.
  Frames(15);  // emission over, particles still alive
  EXPECT_FALSE(fx->IsEmitting());
  EXPECT_TRUE(fx->IsPlaying());
  // 25 frames in all, about 0.42 s, so the burst has outlived its 0.3 s.
  Frames(10);
  EXPECT_TRUE(fx->IsStopped());
  EXPECT_EQ(world.Random().NextU32(), reference.NextU32());

  fx->looping = true;
  fx->Play();
  // Two seconds, ten times the duration, so without looping it would have ended long before.
  Frames(120);
  EXPECT_TRUE(fx->IsPlaying());
  fx->Stop();
  EXPECT_TRUE(fx->IsPlaying());  // the last particles fade out
  // Half a second is enough for particles born just before Stop to reach the end of their 0.3 s.
  Frames(30);
  EXPECT_TRUE(fx->IsStopped());

  // Playing on activation, as a death burst does; deactivation clears it.
  fx->playOnActivate = true;
  fx->looping = false;
  e->SetActive(false);
  fx->Play();
  EXPECT_TRUE(fx->IsStopped());  // nothing plays on an inactive object
  e->SetActive(true);
  EXPECT_TRUE(fx->IsPlaying());
  std::vector<Billboard> boards;
  fx->AppendBillboards(boards);
  // One billboard for each particle of the burst.
  EXPECT_EQ(boards.size(), 8u);
  e->SetActive(false);
  EXPECT_TRUE(fx->IsStopped());
}

TEST_F(RenderComponents, AnimatorClipsOffsetTheTransformAndReturnToRest) {
  Entity* model = world.CreateEntity("Model");
  Animator* anim = model->AddComponent<Animator>();
  AnimationClip* walk = model->AddComponent<AnimationClip>();
  // The clip is tied to the animator by this name. Walk is held by SetBool and loops, while the
  // other two run once for each SetTrigger.
  walk->parameter = "Walk";
  walk->loop = true;
  walk->duration = 0.5f;
  walk->wave = ClipWave::Bounce;
  walk->positionOffset = {0, 0.2f, 0};
  AnimationClip* attack = model->AddComponent<AnimationClip>();
  attack->parameter = "Attack";
  attack->duration = 0.3f;
  attack->positionOffset = {0, 0, 0.5f};
  AnimationClip* flinch = model->AddComponent<AnimationClip>();
  flinch->parameter = "Flinch";
  flinch->duration = 0.2f;
  flinch->scaleOffset = {0.3f, -0.3f, 0.3f};
  // A quarter turn about Y takes local +Z to world +X. A clip that applied its offset in world
  // axes would move the model along z and fail the lunge check.
  model->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  Frames(1);

  anim->SetBool("Walk", true);
  float highest = 0;
  for (int i = 0; i < 30; ++i) {
    // The animator has to add and take back just its own offset. If it wrote back a stored
    // position, these moves would be lost.
    model->GetTransform().Translate({0, 0, 0.1f});  // other code moves it meanwhile
    Frames(1);
    highest = std::max(highest, model->GetTransform().Position().y);
  }
  // 30 frames are one full 0.5 s walk cycle, so the samples include the top of the bounce.
  EXPECT_NEAR(highest, 0.2f, 0.01f);
  anim->SetBool("Walk", false);
  // Longer than one walk cycle, so the clip has time to finish after its flag is cleared.
  Frames(40);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_NEAR(model->GetTransform().Position().y, 0.0f, 1e-5f);
  // 30 moves of 0.1. They add up along world z although the model is turned, so Translate doesn't
  // follow the model's own axes here.
  EXPECT_NEAR(model->GetTransform().Position().z, 3.0f, 1e-4f);  // the moves were kept

  anim->SetTrigger("Attack");  // lunges along its own forward, which is world +X here
  // 9 frames are 0.15 s, the middle of the 0.3 s clip, where the offset is near its full 0.5.
  Frames(9);
  EXPECT_GT(model->GetTransform().Position().x, 0.4f);
  // Started while Attack is still running, so two clips act on the transform at once and both must
  // be undone at the end.
  anim->SetTrigger("Flinch");
  Frames(6);
  // 6 frames are 0.1 s, half way through Flinch, when the y scale should be near 1 - 0.3 = 0.7.
  EXPECT_LT(model->GetTransform().LocalScale().y, 0.9f);
  Frames(30);
  EXPECT_NEAR(model->GetTransform().Position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(model->GetTransform().LocalScale().y, 1.0f, 1e-5f);

  // Deactivated mid-clip (back to a pool): the rest pose comes back at once.
  anim->SetTrigger("Attack");
  // Only 0.08 s into the 0.3 s clip, so the offset is still applied when the model is deactivated.
  Frames(5);
  model->SetActive(false);
  // No frame runs in between: the deactivation itself has to restore the pose, or a reused object
  // would start out displaced.
  EXPECT_NEAR(model->GetTransform().Position().x, 0.0f, 1e-5f);
}

TEST_F(RenderComponents, LinesInLocalOrWorldSpace) {
  Entity* e = world.CreateEntity("Laser");
  e->GetTransform().SetPosition({10, 0, 0});
  LineRenderer* line = e->AddComponent<LineRenderer>();
  line->positions = {{0, 0, 0}, {0, 0, 5}};
  // World space is the default, so the entity's position of x = 10 has no effect on the points.
  EXPECT_EQ(line->BuildRibbon().points[1], glm::vec3(0, 0, 5));
  line->useWorldSpace = false;
  EXPECT_EQ(line->BuildRibbon().points[1], glm::vec3(10, 0, 5));
  line->SetPosition(7, {1, 1, 1});  // out of range: logged, ignored
  // A single point has no length to draw, so the ribbon comes back empty.
  line->SetPositionCount(1);
  EXPECT_TRUE(line->BuildRibbon().points.empty());
}

TEST_F(RenderComponents, InputSystemReportsThePointerInTheFrame) {
  Watcher* w = world.CreateEntity("W")->AddComponent<Watcher>();
  InputSystem& input = GetInput(world);
  EXPECT_EQ(input.ScreenSize(), glm::ivec2(540, 960));
  Frames(1);
  // Queued between frames, so the press belongs to the next frame and no other: the first frame
  // saw nothing, the second sees it and the third doesn't.
  input.Events().Queue({PointerEventKind::Down, {5, 6}});
  Frames(2);
  EXPECT_EQ(w->downs, (std::vector<int>{0, 1, 0}));
  // No Up event was queued, so the pointer still counts as held after the press itself has passed.
  EXPECT_TRUE(input.PointerHeld());
}

TEST_F(RenderComponents, DragobjectDragsFromWhereTheObjectIsSeenAndRefusesBadWords) {
  ScriptCommandTable table;
  RegisterRenderScriptCommands(table);
  for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
           {"dragobject Crate 1 x 2", "'x' is not a number"},
           {"dragobject Crate 1 2 -1",
            "dragobject needs a time of zero or more seconds, at most 86400"},
           {"dragobject Crate 1 2 90000",
            "dragobject needs a time of zero or more seconds, at most 86400"},
           {"frame-times 0", "frame-times needs a count of frames from 1 to 5184000"},
           {"frame-times 2000000000", "frame-times needs a count of frames from 1 to 5184000"},
           {"frame-times 1.5", "'1.5' is not a whole number"}}) {
    std::string error;
    EXPECT_FALSE(Script::Parse(text, "play.txt", table, error).has_value()) << text;
    // Errors begin with the script's name and line number; each of these scripts has one line,
    // hence 1.
    EXPECT_EQ(error, "play.txt:1: " + message);
  }

  // Records what the script asks for instead of acting on it, so the events can be checked one by
  // one.
  struct Context : ScriptContext {
    explicit Context(World& w) : world(w) {}
    // At 0.02 s a frame, the 0.04 s drag takes two frames, which gives one sample half way.
    float FrameSeconds() const override { return 0.02f; }
    void QueuePointer(const PointerEvent& e) override { events.push_back(e); }
    void RequestScreenshot(const std::string&) override {}
    void RequestQuit() override {}
    World* GetWorld() override { return &world; }
    void Fail(const std::string& message) override { failure = message; }
    World& world;
    std::vector<PointerEvent> events;
    std::string failure;
  } context(world);
  Camera* camera = world.CreateEntity("Main")->AddComponent<Camera>();
  camera->GetEntity().SetTag("PrimaryCamera");
  camera->GetTransform().SetPosition({0, 10, -10});
  camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
  world.CreateEntity("Crate");  // at the origin: the middle of the 540 x 960 screen
  std::string error;
  // The unknown name Ghost doesn't stop the parse: names are looked up when the command runs, and
  // the failure then reaches the context.
  std::optional<Script> script = Script::Parse(
      "dragobject Crate 100 200 0.04\ndragobject Ghost 1 1 0", "play.txt", table, error);
  ASSERT_TRUE(script) << error;
  // The limit of five frames keeps a script that doesn't finish from hanging the test.
  for (int frame = 0; frame < 5 && !script->Finished(); ++frame) {
    script->Advance(context);
  }
  using K = PointerEventKind;
  // The drag gives a move to the object, a press, two moves and a release. The count must be right
  // before the indexing below.
  ASSERT_EQ(context.events.size(), 5u);
  EXPECT_EQ(context.events[0].kind, K::Move);
  EXPECT_NEAR(context.events[0].position.x, 270.0f, 0.01f);
  EXPECT_NEAR(context.events[0].position.y, 480.0f, 0.01f);
  EXPECT_EQ(context.events[1].kind, K::Down);
  // Half way from 270 to 100 is 185.
  EXPECT_NEAR(context.events[2].position.x, 185.0f, 0.01f) << "half way after 0.02 s";
  // Compared exactly: the last move must land on the target itself, with no rounding left from the
  // steps.
  EXPECT_EQ(context.events[3].position, glm::vec2(100, 200));
  EXPECT_EQ(context.events[4].kind, K::Up);
  EXPECT_EQ(context.failure, "play.txt:2: dragobject: no active object named 'Ghost'");
}

}  // namespace
}  // namespace engine
