/*
 * Checks the triangles that UI drawing puts into a UiDrawList. Shapes from AddImage are judged by
 * their total area, which shows how much a fill cut away without fixing how the shape is split up.
 * The painter test builds a panel with a label, using fake glyphs that record the size and
 * character of each render.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_painter.h"
#include "fake_glyph_source.h"
#include "ui_fixture.h"

namespace engine {
namespace {

// Sums half the cross product of each three vertices, without its sign, so winding does not matter
// but overlapping triangles count twice. Corners (0, 0), (200, 0) and (0, 100) give 10000.
float Area(const UiDrawList& l) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < l.vertices.size(); i += 3) {
    const glm::vec2 a = l.vertices[i].position, b = l.vertices[i + 1].position,
                    c = l.vertices[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(UiDrawList, FillAmountCutsTheShape) {
  const Rect r{0, 0, 200, 100};
  struct Case {
    ImageShape shape;
    FillMethod fill;
    float amount;
    float expectedArea;
  };
  const float pi = 3.14159265f;
  // FillMethod::None ignores the amount, so 0.3 still gives all 20000. The radial 0.6 case comes
  // to 10000 plus about 908, where a plain share of the area would be 12000. The circle is the
  // ellipse that fits the rectangle.
  const Case cases[] = {
      {ImageShape::Rectangle, FillMethod::None, 0.3f, 20000},
      {ImageShape::Rectangle, FillMethod::Horizontal, 0.25f, 5000},
      {ImageShape::Rectangle, FillMethod::Vertical, 0.5f, 10000},
      {ImageShape::Rectangle, FillMethod::Radial, 0.25f, 5000},  // a quarter sweep of a rectangle
      // The sweep goes by angle: past half, 36 degrees beyond straight down on the bottom edge.
      {ImageShape::Rectangle, FillMethod::Radial, 0.6f, 10000 + 0.5f * 50 * 50 * std::tan(pi / 5)},
      {ImageShape::Rectangle, FillMethod::Radial, 0.0f, 0},
      {ImageShape::Circle, FillMethod::Radial, 0.5f, pi * 100 * 50 * 0.5f},
      {ImageShape::RoundedRectangle, FillMethod::None, 1, 20000 - (4 - pi) * 16 * 16},
  };
  for (const Case& c : cases) {
    UiDrawList l;
    AddImage(l, r, c.shape, {1, 1, 1, 1}, 16, c.fill, c.amount, false);
    // One percent is just tight enough to tell the rounded corners, about 220 less, from a full
    // rectangle. The extra 1 leaves slack where the expected area is 0.
    EXPECT_NEAR(Area(l), c.expectedArea, c.expectedArea * 0.01f + 1)
        << static_cast<int>(c.shape) << " " << static_cast<int>(c.fill) << " " << c.amount;
  }
  UiDrawList icons;
  for (ImageShape s : {ImageShape::Coin, ImageShape::Gem, ImageShape::Metal, ImageShape::Star,
                       ImageShape::Lock, ImageShape::Arrow, ImageShape::ArrowDown}) {
    // The list is shared, so without this the areas of earlier icons would add up and hide an
    // empty one.
    icons.Clear();
    AddImage(icons, {0, 0, 64, 64}, s, {1, 0.8f, 0, 1}, 0, FillMethod::None, 1, false);
    EXPECT_GT(Area(icons), 64 * 64 * 0.2f) << static_cast<int>(s);
  }
}

using UiPainterTest = testing::UiFixture;

TEST_F(UiPainterTest, BuildsImagesAndTextsInOrderWithClipBatches) {
  testing::FakeGlyphSource glyphs;
  UiPainter painter(&glyphs);
  Entity* panel = Element("panel", 0, 0, 1080, 400);
  panel->GetComponent<Image>()->color = {0, 0, 0, 0.6f};
  Entity* label = world.CreateEntity("label", panel);
  label->AddComponent<UiRect>()->SetLayout(RectLayout::Stretch());
  auto* text = label->AddComponent<Text>();
  text->text = "골드가 부족합니다";
  text->fontSize = 40;

  ui->SetScreen({540, 960});  // half the reference: glyphs rasterised at 20 px
  UiDrawList list;
  painter.Build(world, *ui, list);
  ASSERT_EQ(list.batches.size(), 1u);
  std::size_t textured = 0;
  for (const UiVertex& v : list.vertices) {
    // Counts glyph vertices only; each glyph is two triangles, hence six of them.
    textured += v.textured > 0.5f;
  }
  EXPECT_EQ(textured, 8u * 6u) << "eight glyphs, the space draws nothing";
  EXPECT_EQ(list.vertices.front().textured, 0.0f) << "the panel is drawn before its label";
  EXPECT_TRUE(glyphs.renders.count({20, U'골'}));

  text->SetText("");
  panel->SetActive(false);
  // Builds into the used list without clearing it, so the empty result also shows that Build drops
  // what was there before.
  painter.Build(world, *ui, list);
  EXPECT_TRUE(list.vertices.empty());
}

}  // namespace
}  // namespace engine
