#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "fake_glyph_source.h"

namespace engine {
namespace {

constexpr glm::vec2 SCREEN{540, 960};

// Bounding box of a run of vertices, in screen pixels.
Rect Bounds(const UiDrawList& list, std::size_t first, std::size_t count) {
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (std::size_t i = first; i < first + count; ++i) {
    lo = glm::min(lo, list.vertices[i].position);
    hi = glm::max(hi, list.vertices[i].position);
  }
  return Rect::FromMinMax(lo, hi);
}

class UiPassTest : public ::testing::Test {
 protected:
  UiPassTest() {
    auto glyphs = std::make_unique<testing::FakeGlyphSource>();
    fakeGlyphs = glyphs.get();
    ui = AddUi(world, std::move(glyphs));
    draw = world.GetSystem<UiDrawSystem>();
    Entity* cam = world.CreateEntity("Main Camera");
    cam->SetTag("PrimaryCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
  }

  /// A world canvas of 100 × 20 units, 0.01 world units each, holding one full image.
  Canvas* Label(const std::string& name, glm::vec3 at) {
    Entity* e = world.CreateEntity(name);
    e->GetTransform().SetPosition(at);
    e->AddComponent<UiRect>()->sizeDelta = {100, 20};
    auto* c = e->AddComponent<Canvas>();
    c->mode = CanvasMode::WorldSpace;
    Entity* bar = world.CreateEntity(name + " bar", e);
    bar->AddComponent<UiRect>()->SetLayout(RectLayout::Stretch());
    bar->AddComponent<Image>();
    return c;
  }

  World world;
  UiSystem* ui = nullptr;
  UiDrawSystem* draw = nullptr;
  testing::FakeGlyphSource* fakeGlyphs = nullptr;
  Camera* camera = nullptr;
  UiDrawList list;
};

TEST_F(UiPassTest, WorldCanvasSitsOnItsEntityAtItsWorldSize) {
  Canvas* label = Label("hp", {1, 2, 0});
  draw->BuildFrame(world, SCREEN, list);
  ASSERT_EQ(list.vertices.size(), 6u);
  const Rect r = Bounds(list, 0, 6);
  const glm::vec3 anchor = WorldToScreen(camera->Pose(), camera->Projection(), SCREEN, {1, 2, 0});
  EXPECT_NEAR(r.Center().x, anchor.x, 0.5f);
  EXPECT_NEAR(r.Center().y, anchor.y, 0.5f);
  // One world unit at 10 units in front of a 60° camera covers 960 / (2·10·tan 30°) pixels.
  const float pixelsPerUnit = 960.0f / (20.0f * std::tan(glm::radians(30.0f)));
  EXPECT_NEAR(r.width, 1.0f * pixelsPerUnit, 1.0f);
  EXPECT_NEAR(r.height, 0.2f * pixelsPerUnit, 1.0f);
  ASSERT_FALSE(list.batches.empty());
  EXPECT_TRUE(list.batches[0].clipped) << "kept inside the camera's picture";

  // A lower pivot puts the canvas's bottom edge on the entity; twice the entity scale
  // doubles the size.
  label->GetEntity().GetComponent<UiRect>()->pivot = {0.5f, 0};
  label->GetTransform().SetLocalScale({2, 2, 2});
  draw->BuildFrame(world, SCREEN, list);
  const Rect s = Bounds(list, 0, 6);
  EXPECT_NEAR(s.y, anchor.y, 0.5f);
  EXPECT_NEAR(s.width, 2.0f * pixelsPerUnit, 2.0f);
}

TEST_F(UiPassTest, FacingCanvasStaysUprightWhileAFixedOneTurnsWithItsEntity) {
  Canvas* label = Label("label", {0, 0, 0});
  // The camera turned 30° around its view axis: a facing canvas lines up with the screen.
  camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
  draw->BuildFrame(world, SCREEN, list);
  ASSERT_EQ(list.vertices.size(), 6u);
  for (const UiVertex& v : list.vertices) {
    // Every corner lies on one of the box's edges: the rectangle is axis-aligned on screen.
    const Rect r = Bounds(list, 0, 6);
    const bool onX =
        std::abs(v.position.x - r.x) < 0.01f || std::abs(v.position.x - r.Max().x) < 0.01f;
    const bool onY =
        std::abs(v.position.y - r.y) < 0.01f || std::abs(v.position.y - r.Max().y) < 0.01f;
    EXPECT_TRUE(onX && onY);
  }
  const float uprightHeight = Bounds(list, 0, 6).height;
  label->faceCamera = false;
  draw->BuildFrame(world, SCREEN, list);
  EXPECT_GT(Bounds(list, 0, 6).height, 2.0f * uprightHeight)
      << "seen through the rolled camera, the long bar stands at a slant";
}

TEST_F(UiPassTest, FartherCanvasesDrawFirstThenScreenCanvasesOnTop) {
  Label("near", {0, 0, -5})->GetEntity().GetComponentInSubtree<Image>()->color = {1, 0, 0, 1};
  Label("far", {0, 0, 20})->GetEntity().GetComponentInSubtree<Image>()->color = {0, 1, 0, 1};
  Label("behind", {0, 0, -20});  // behind the camera: left out
  Entity* hud = world.CreateEntity("HUD");
  hud->AddComponent<UiRect>();
  hud->AddComponent<Canvas>();
  Entity* panel = world.CreateEntity("panel", hud);
  panel->AddComponent<UiRect>()->SetLayout(RectLayout::Stretch());
  panel->AddComponent<Image>()->color = {0, 0, 1, 1};

  world.Step(1.0f / 60.0f);  // the UI system follows the screen and camera in its input step
  draw->BuildFrame(world, SCREEN, list);
  ASSERT_EQ(list.vertices.size(), 18u);
  EXPECT_EQ(list.vertices[0].color, glm::vec4(0, 1, 0, 1)) << "far";
  EXPECT_EQ(list.vertices[6].color, glm::vec4(1, 0, 0, 1)) << "near";
  EXPECT_EQ(list.vertices[12].color, glm::vec4(0, 0, 1, 1)) << "screen";
  const Rect hudRect = Bounds(list, 12, 6);
  EXPECT_EQ(hudRect, (Rect{0, 0, 540, 960}));
}

TEST_F(UiPassTest, WorldTextIsRasterisedAtFewSizesAsItMovesInDepth) {
  Canvas* label = Label("damage", {0, 0, 0});
  Entity* number = world.CreateEntity("number", &label->GetEntity());
  number->AddComponent<UiRect>()->SetLayout(RectLayout::Stretch());
  number->AddComponent<Text>()->SetText("1");  // assigning "1" trips GCC's -Wrestrict
  for (int i = 0; i < 100; ++i) {
    label->GetTransform().SetPosition({0, 0, static_cast<float>(i) * 0.05f});
    draw->BuildFrame(world, SCREEN, list);
  }
  // From 10 to 15 units away the scale falls by a third: under a quarter octave per step,
  // that is at most three sizes.
  EXPECT_LE(fakeGlyphs->renders.size(), 3u);
  EXPECT_GE(fakeGlyphs->renders.size(), 1u);
}

TEST_F(UiPassTest, ScreenCanvasesFollowTheWindowAndTheCameraViewport) {
  Entity* hud = world.CreateEntity("HUD");
  hud->AddComponent<UiRect>();
  hud->AddComponent<Canvas>();
  // A pillarboxed picture on a 4:3 screen, as a fixed-aspect camera sets it.
  GetInput(world).SetScreenSize({1536, 2048});
  camera->viewport = {0.125f, 0, 0.75f, 1};
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(ui->ScreenSize(), glm::vec2(1536, 2048));
  EXPECT_EQ(ui->GameArea(), (Rect{192, 0, 1152, 2048}));
  EXPECT_FLOAT_EQ(hud->GetComponent<Canvas>()->Scale().scale, 1152.0f / 1080.0f);

  GetInput(world).SetScreenSize({1080, 1920});  // resized
  camera->viewport = {0, 0, 1, 1};
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(ui->GameArea(), (Rect{0, 0, 1080, 1920}));

  camera->SetEnabled(false);  // no camera: the screen fitted to the reference shape
  GetInput(world).SetScreenSize({1200, 1920});
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(ui->GameArea(), (Rect{60, 0, 1080, 1920}));

  ui->SetScreen({540, 960});  // fixed by hand: no longer follows
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(ui->ScreenSize(), glm::vec2(540, 960));
}

}  // namespace
}  // namespace engine
