// Draws a small scene through the real OpenGL path (a window on a real or virtual display).
#include "engine/render/gl_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/pointer.h"
#include "engine/render/window.h"

namespace engine {
namespace {

struct Rgb {
  int r, g, b;
};

class GlRendererTest : public ::testing::Test {
 protected:
  // A machine without a display cannot open the window, so the test is skipped there with the
  // reason. A renderer that fails to be created is a real failure. Either way the test body does
  // not run.
  void SetUp() override {
    std::string error;
    window = Window::Open({"test", {200, 300}, false, false}, error);
    if (!window) {
      GTEST_SKIP() << error;
    }
    renderer = GlRenderer::Create(error);
    ASSERT_NE(renderer, nullptr) << error;
    // From 4 up and 6 back, a pitch of 33 degrees aims close to the origin, since atan(4 / 6) is
    // about 33.7 degrees. Positive pitch about x looks down.
    camera.pose.position = {0, 4, -6};
    camera.pose.rotation = glm::angleAxis(glm::radians(33.0f), glm::vec3(1, 0, 0));
    camera.clearColor = {0.2f, 0.4f, 0.9f, 1};
  }

  // Run this before At or AtPixel: both read the pixels and size that are filled in here.
  void Draw(const DrawList& list) {
    renderer->BeginFrame(window->Size());
    renderer->DrawCamera(camera, list);
    size = renderer->ReadPixels(pixels);
  }

  // The colour at a world point, as the camera sees it.
  Rgb At(glm::vec3 world) const {
    glm::vec3 s = WorldToScreen(camera.pose, camera.projection, glm::vec2(size), world);
    return AtPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  Rgb AtPixel(int x, int y) const {
    // Pixels are four bytes each in rows that start at the bottom. In a picture 200 wide, (3, 2)
    // begins at byte (2 * 200 + 3) * 4 = 1612.
    std::size_t i = (static_cast<std::size_t>(y) * size.x + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  // Members are destroyed in reverse order, so the renderer goes before the window it draws in.
  // Keep this order.
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  CameraView camera;
  std::vector<std::uint8_t> pixels;
  glm::ivec2 size{0};
};

MeshInstance Box(glm::vec3 at, Color color, glm::vec3 scale = glm::vec3(1)) {
  MeshInstance m;
  m.mesh = {MeshShape::Box};
  m.look.baseColor = color;
  // The scale applies first and the translation second, so the box stays centred on `at` whatever
  // its size.
  m.model = glm::scale(glm::translate(glm::mat4(1), at), scale);
  return m;
}

TEST_F(GlRendererTest, DrawsLitMeshesShadowsAndEffectsWhereTheyAre) {
  DrawList list;
  list.meshes.push_back(
      {{MeshShape::Plane, {20, 0, 20}}, {{0.4f, 0.7f, 0.3f, 1}}, glm::mat4(1), 1, false});
  list.meshes.push_back(Box({-1.5f, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1}));
  list.meshes.push_back(Box({1.5f, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1}));
  list.meshes.push_back({{MeshShape::Sphere, glm::vec3(1), 16, false},
                         {{0.9f, 0.8f, 0.1f, 1}, {0, 0, 0, 1}, true},
                         glm::translate(glm::mat4(1), glm::vec3(0, 0.5f, 2)),
                         1,
                         true});
  list.ribbons.push_back(
      {{{-2, 0.2f, -2}, {2, 0.2f, -2}}, {0.3f, 0.3f}, {{1, 1, 1, 1}, {1, 1, 1, 1}}, 1});
  list.billboards.push_back({{0, 2.5f, 0}, 0.8f, {1, 0.5f, 0, 1}, 1});
  Draw(list);

  // Two boxes share mesh and look: one draw for both, the sphere, the ground, the shadows
  // and one for the line and the particle.
  EXPECT_EQ(renderer->Stats().drawCalls, 5);
  // The ground, two boxes and the sphere make four; shadows, the line and the particle are not
  // counted as instances.
  EXPECT_EQ(renderer->Stats().instances, 4);

  Rgb box = At({-1.5f, 0.5f, -0.5f});
  EXPECT_GT(box.r, 120);
  EXPECT_LT(box.g, 80);
  Rgb ground = At({-3.5f, 0, 1});
  EXPECT_GT(ground.g, ground.r);
  EXPECT_GT(ground.g, ground.b);
  Rgb shadowed = At({-1.5f, 0, 0.75f});  // behind the box, inside its blob
  Rgb open = At({-3.5f, 0, 0.75f});
  EXPECT_LT(shadowed.g, open.g);
  Rgb line = At({0, 0.2f, -2});
  EXPECT_GT(line.r, 200);
  EXPECT_GT(line.b, 200);
  Rgb spark = At({0, 2.5f, 0});
  EXPECT_GT(spark.r, 200);
  EXPECT_LT(spark.b, 100);
  // Two rows below the top edge nothing covers the clear colour, whose blue is 0.9 * 255, about
  // 230.
  Rgb sky = AtPixel(size.x / 2, size.y - 2);
  EXPECT_NEAR(sky.b, 230, 3);

  std::string error;
  std::string path = ::testing::TempDir() + "gl_renderer_test.png";
  EXPECT_TRUE(renderer->SaveScreenshot(path, error)) << error;
}

TEST_F(GlRendererTest, CamerasKeepTheirViewportsDepthAndMask) {
  DrawList list;
  MeshInstance hidden = Box({0, 0.5f, 0}, {1, 0, 0, 1});
  hidden.layerBit = 1u << 5;
  list.meshes.push_back(hidden);
  renderer->BeginFrame(window->Size());
  CameraView bars;
  bars.clearColor = {0, 0, 0, 1};
  bars.cullingMask = 0;
  renderer->DrawCamera(bars, list);
  // With 300 rows this viewport covers rows 75 to 224, so row 5 lies in the lower bar and the
  // middle row, 150, inside the camera's own clear.
  camera.projection.viewport = {0, 0.25f, 1, 0.5f};
  camera.cullingMask = ~(1u << 5);
  renderer->DrawCamera(camera, list);
  size = renderer->ReadPixels(pixels);
  EXPECT_EQ(renderer->Stats().drawCalls, 0);  // the only mesh is on a masked layer
  EXPECT_EQ(AtPixel(size.x / 2, 5).b, 0);     // bar below the viewport stays black
  EXPECT_GT(AtPixel(size.x / 2, size.y / 2).b, 200);
}

}  // namespace
}  // namespace engine
