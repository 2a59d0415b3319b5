/*
 * Checks the arithmetic that turns anchors, offsets and screen sizes into rectangles, with y
 * growing upwards. RectLayout is resolved against a parent rectangle, FitAspect cuts the game area
 * out of a screen, and ScaleCanvas turns that area into canvas units and back. The parameterised
 * test chains the three: screen to area, area to canvas, then a bar resolved on the canvas and
 * mapped back to pixels. The last test covers LayoutVertical, which stacks children down from the
 * top.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/vertical_layout.h"

namespace engine {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(RectLayout, FixedSizeAtAnAnchorWithPivot) {
  const Rect parent{0, 0, 1080, 1920};
  RectLayout topRight;
  topRight.anchorMin = topRight.anchorMax = {1, 1};
  topRight.pivot = {1, 1};
  topRight.anchoredPosition = {-20, -30};
  topRight.sizeDelta = {200, 100};
  // The anchor is the corner (1080, 1920), so the pivot lands on (1060, 1890). A pivot of (1, 1)
  // is the element's own top right, hence 1060 - 200 = 860 and 1890 - 100 = 1790.
  ExpectRect(topRight.Resolve(parent), 860, 1790, 200, 100);

  RectLayout centred;  // defaults: centre anchor and pivot
  ExpectRect(centred.Resolve({100, 100, 400, 200}), 250, 150, 100, 100);
}

TEST(RectLayout, StretchingFollowsTheParent) {
  const RectLayout bar = RectLayout::FromOffsets({0, 1}, {1, 1}, {10, -150}, {-10, -50});
  // The left edge is 0 + 10 and the right edge 1080 - 10, which leaves 1060. Both vertical anchors
  // sit at 1920, so the bar spans 1770 to 1870 whatever the width.
  ExpectRect(bar.Resolve({0, 0, 1080, 1920}), 10, 1770, 1060, 100);
  ExpectRect(bar.Resolve({0, 0, 1440, 1920}), 10, 1770, 1420, 100);
  EXPECT_EQ(bar.OffsetMin(), glm::vec2(10, -150));
  EXPECT_EQ(bar.OffsetMax(), glm::vec2(-10, -50));

  RectLayout half = RectLayout::Stretch();
  half.anchorMax = {0.5f, 1};
  ExpectRect(half.Resolve({0, 0, 800, 600}), 0, 0, 400, 600);
}

// The three screen shapes a phone build meets: exactly the reference, a tablet, a tall phone.
struct ScreenCase {
  const char* name;
  glm::vec2 screen;
  Rect expectedArea;
};

class CanvasOnScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasOnScreens, ReferenceFitsTheGameAreaAndAnchorsReachItsEdges) {
  const ScreenCase& c = GetParam();
  // The tablet is too wide: 2048 × 9 / 16 = 1152, leaving (1536 - 1152) / 2 = 192 at each side.
  // The tall phone is too narrow, so 1920 of its 2520 rows are used, with 300 below and above.
  const Rect area = FitAspect(c.screen, 9.0f / 16.0f);
  ExpectRect(area, c.expectedArea.x, c.expectedArea.y, c.expectedArea.width, c.expectedArea.height);
  const CanvasScale canvas = ScaleCanvas(area);
  EXPECT_NEAR(canvas.canvasSize.x, 1080, 0.01f);
  EXPECT_NEAR(canvas.canvasSize.y, 1920, 0.01f);

  // A 100-unit bottom bar spans the game area's width and sits on its lower edge.
  const RectLayout bottomBar = RectLayout::FromOffsets({0, 0}, {1, 0}, {0, 0}, {0, 100});
  const Rect onScreen =
      canvas.ToScreen(bottomBar.Resolve({0, 0, canvas.canvasSize.x, canvas.canvasSize.y}));
  ExpectRect(onScreen, area.x, area.y, area.width, 100 * canvas.scale);
  EXPECT_NEAR(canvas.ToCanvas(area.Max()).x, 1080, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CanvasOnScreens,
    ::testing::Values(ScreenCase{"portrait_9x16", {540, 960}, {0, 0, 540, 960}},
                      ScreenCase{"tablet_3x4", {1536, 2048}, {192, 0, 1152, 2048}},
                      ScreenCase{"tall_9x21", {1080, 2520}, {0, 300, 1080, 1920}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasScaler, SlightlyDifferentAreaGrowsTheCanvas) {
  // The camera keeps the full screen when the shapes agree to two decimals.
  const CanvasScale canvas = ScaleCanvas({0, 0, 1081, 1920});
  EXPECT_NEAR(canvas.scale, 1.0f, 1e-6f);
  EXPECT_NEAR(canvas.canvasSize.x, 1081, 1e-3f);
  EXPECT_EQ(FitAspect({0, 100}, 0.5f), Rect{});
}

TEST(VerticalLayout, ChildrenFromTheTopWithPaddingAndSpacing) {
  VerticalLayoutSettings s;
  s.padding = {10, 20, 30, 40};
  s.spacing = 5;
  const glm::vec2 sizes[] = {{50, 100}, {80, 60}, {0, 0}, {30, 20}};
  // Padding reads left, right, top, bottom. The width is 300 - 10 - 20 = 270, and the first child
  // starts at 1000 - 30 - 100 = 870.
  const auto rects = LayoutVertical({0, 0, 300, 1000}, s, sizes);
  ASSERT_EQ(rects.size(), 4u);
  ExpectRect(rects[0], 10, 870, 270, 100);
  ExpectRect(rects[1], 10, 805, 270, 60);
  // A child of no height still takes its spacing: 805 - 5 = 800, and the next one starts 5 lower
  // again.
  ExpectRect(rects[2], 10, 800, 270, 0);
  ExpectRect(rects[3], 10, 775, 270, 20);
  EXPECT_FLOAT_EQ(VerticalLayoutHeight(s, sizes), 30 + 40 + 180 + 15);

  s.controlChildWidth = false;
  s.childAlignment = HorizontalAlign::Center;
  // A child that keeps its width of 80 is centred in the padded 270, so it moves in by (270 - 80)
  // / 2 = 95.
  ExpectRect(LayoutVertical({0, 0, 300, 1000}, s, sizes)[1], 10 + 95, 805, 80, 60);
}

}  // namespace
}  // namespace engine
