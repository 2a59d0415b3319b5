/*
 * Checks how a camera with a fixed 9:16 picture is fitted into screens of other shapes, with side
 * or top bars drawn by a second, black camera. MakeCamera sets the screen size first and then
 * builds the camera, since the fit happens at creation. The expected pixel sizes, offsets and
 * margins follow from the screen size alone. The last tests carry the same fit on to pointer
 * positions, the UI area and a later resize.
 */
#include <gtest/gtest.h>

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/ui/camera_resolution.h"

namespace game {
namespace {

// A 9:16 camera on a screen of `w` x `h` pixels; its viewport is fitted at creation.
CameraResolution* MakeCamera(engine::World& world, int w, int h) {
  engine::GetInput(world).SetScreenSize({w, h});
  // Holding the hooks back lets x and y be set before the component's creation hook fits the
  // viewport; run at once, it would not see 9 and 16.
  world.BeginDeferHooks();
  engine::Entity* e = world.CreateEntity("Main Camera");
  e->SetTag("PrimaryCamera");
  e->AddComponent<engine::Camera>();
  auto* resolution = e->AddComponent<CameraResolution>();
  resolution->x = 9;
  resolution->y = 16;
  world.EndDeferHooks();
  return resolution;
}

bool HasBars(const engine::World& world) {
  return world.FindByName("BackgroundCam") != nullptr;
}

class CameraResolutionTest : public ::testing::Test {
 protected:
  void Make(int w, int h) {
    resolution = MakeCamera(world, w, h);
    camera = resolution->GetEntity().GetComponent<engine::Camera>();
  }

  engine::World world;
  engine::Camera* camera = nullptr;
  CameraResolution* resolution = nullptr;
};

TEST_F(CameraResolutionTest, WiderScreenGetsPillarsAndABlackBarCamera) {
  // At 2048 high, a 9:16 picture is 2048 * 9 / 16 = 1152 wide, which is 0.75 of 1536. The
  // remaining 384 pixels split into 192 on either side, or 0.125 of the width.
  Make(1536, 2048);
  const engine::Viewport v = camera->GetViewport();
  EXPECT_FLOAT_EQ(v.x, 0.125f);
  EXPECT_FLOAT_EQ(v.y, 0.0f);
  EXPECT_FLOAT_EQ(v.width, 0.75f);
  EXPECT_FLOAT_EQ(v.height, 1.0f);
  EXPECT_EQ(CameraResolution::ScreenWidth(world), 1152);
  EXPECT_EQ(CameraResolution::ScreenHeight(world), 2048);
  // The margins are the bar plus a fixed amount: 192 + 60 at the side and 0 + 100 at the top.
  EXPECT_EQ(CameraResolution::PillarWidth(world), 252);
  EXPECT_EQ(CameraResolution::LetterHeight(world), 100);
  EXPECT_EQ(resolution->xOffset(), 192);
  EXPECT_EQ(resolution->yOffset(), 0);

  engine::Camera* bars = resolution->backgroundCam.Get();
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->GetEntity().Name(), "BackgroundCam");
  // The lowest depth puts the bar camera behind the others, and the empty culling mask leaves it
  // nothing to draw but its black clear colour.
  EXPECT_EQ(bars->depth, -2147483648.0f);
  EXPECT_TRUE(bars->clearSolid);
  EXPECT_EQ(bars->backgroundColor, (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(bars->cullingMask, 0);
  // The bar camera is never taken for the main one.
  EXPECT_EQ(engine::Camera::Primary(world), camera);
}

TEST_F(CameraResolutionTest, MatchingScreensKeepTheWholeViewportWithoutBars) {
  // Exactly 9:16, and a ratio that agrees to two decimals (0.5629).
  for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(5629, 10000)}) {
    // A world of its own for each size keeps one camera and its bars from affecting the next
    // check.
    engine::World fresh;
    CameraResolution* made = MakeCamera(fresh, screen.x, screen.y);
    const engine::Viewport v = made->GetEntity().GetComponent<engine::Camera>()->GetViewport();
    // Exact comparison is meant: a matching screen keeps the plain full viewport instead of a
    // computed value close to it.
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.width, 1.0f);
    EXPECT_EQ(v.height, 1.0f);
    EXPECT_FALSE(HasBars(fresh));
    EXPECT_EQ(CameraResolution::PillarWidth(fresh), 60);
    EXPECT_EQ(CameraResolution::LetterHeight(fresh), 100);
  }
}

TEST_F(CameraResolutionTest, TallerScreenGetsLetterboxAndOddDifferencesHalveTowardZero) {
  // 720 x 1321: the picture is 720 x 1280, a difference of 41 pixels.
  Make(720, 1321);
  EXPECT_EQ(CameraResolution::ScreenWidth(world), 720);
  EXPECT_EQ(CameraResolution::ScreenHeight(world), 1280);
  // Half of 41 is 20.5, cut to 20; the fixed 100 comes on top.
  EXPECT_EQ(CameraResolution::LetterHeight(world), 20 + 100);
  EXPECT_EQ(CameraResolution::PillarWidth(world), 60);
  EXPECT_EQ(resolution->yOffset(), 20);
  EXPECT_TRUE(HasBars(world));

  engine::GetInput(world).Events().Queue({engine::PointerEventKind::Move, {100.0f, 300.0f}});
  world.Step(1.0f / 60.0f);
  // Pointer positions are measured from the picture's corner, so the 20-pixel bar comes off y and
  // x stays as it is.
  EXPECT_EQ(CameraResolution::mousePosition(world), glm::vec3(100.0f, 280.0f, 0.0f));
}

TEST_F(CameraResolutionTest, ScreenCanvasesCoverThePictureAndFollowAResize) {
  Make(720, 1600);
  auto* ui = world.AddSystem<engine::UiSystem>();
  world.Step(1.0f / 60.0f);
  ui->RefreshScreen(world);
  // On 720 x 1600 the picture is 1280 high, which leaves 320 pixels, 160 of them below the UI
  // area.
  EXPECT_NEAR(ui->GameArea().y, 160.0f, 1e-3f);
  EXPECT_NEAR(ui->GameArea().height, 1280.0f, 1e-3f);

  // Back to a matching window: the bars go, the picture fills the screen again.
  engine::GetInput(world).SetScreenSize({540, 960});
  world.Step(1.0f / 60.0f);
  world.Step(1.0f / 60.0f);
  ui->RefreshScreen(world);
  EXPECT_NEAR(ui->GameArea().height, 960.0f, 1e-3f);
  EXPECT_FALSE(HasBars(world));
}

}  // namespace
}  // namespace game
