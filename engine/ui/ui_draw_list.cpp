/*
 * Turns images and laid-out text into plain triangles, grouped into batches by clipping rectangle.
 * AddImage applies the fill and picks a shape helper, and every helper ends in Triangle; AddText
 * writes its textured vertices directly. Batches cover the vertex list back to back, so whoever
 * pushes vertices must also count them in the last batch. SetClip has to come before the triangles
 * it should affect. Order of adding is order of drawing, which the icons use to layer details.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

glm::vec4 Vec(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}
// Alpha is kept, so shading never changes transparency. Factors above 1 brighten without a clamp:
// 0.9 at 1.2 becomes 1.08.
Color Shade(const Color& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// A point on the outline of the rectangle (or of its inscribed ellipse) in the direction
// `angle`, measured clockwise from straight up.
glm::vec2 Boundary(const Rect& r, float angle, bool ellipse) {
  const glm::vec2 c = r.Center();
  // Sine for x and cosine for y make angle 0 point up and PI / 2 point right.
  const glm::vec2 dir{std::sin(angle), std::cos(angle)};
  const glm::vec2 half = r.Size() * 0.5f;
  if (ellipse) {
    return c + dir * half;
  }
  const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
  const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
  return c + dir * std::min(tx, ty);
}

void Fan(UiDrawList& l, const Rect& r, float from, float to, bool ellipse, const Color& color,
         int segments) {
  // The ends may come in either order, which lets a reversed radial fill pass a negative sweep.
  const float lo = std::min(from, to), hi = std::max(from, to);
  // The segment count is for a full turn: a quarter turn at 64 gets 16 slices, and the smallest
  // sweep still gets one.
  const int n = std::max(1, static_cast<int>(std::ceil(segments * (hi - lo) / (2 * PI))));
  std::vector<float> angles;
  for (int i = 0; i <= n; ++i) {
    angles.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n));
  }
  if (!ellipse) {  // a rectangle's outline bends at its corners: include them exactly
    const glm::vec2 half = r.Size() * 0.5f;
    for (glm::vec2 corner : {glm::vec2(half.x, half.y), glm::vec2(half.x, -half.y),
                             glm::vec2(-half.x, -half.y), glm::vec2(-half.x, half.y)}) {
      // Swapped arguments give the angle clockwise from up, matching Boundary: the top right
      // corner of a square is at PI / 4.
      float a = std::atan2(corner.x, corner.y);
      // Whole turns bring the corner into the first turn from lo. The top left corner of a square,
      // at -PI / 4, becomes 7 * PI / 4 when lo is 0.
      while (a < lo) {
        a += 2 * PI;
      }
      while (a - 2 * PI >= lo) {
        a -= 2 * PI;
      }
      if (a > lo && a < hi) {
        angles.push_back(a);
      }
    }
    // Corners were appended at the end, and the loop below joins neighbours, so the angles must be
    // in order first.
    std::sort(angles.begin(), angles.end());
  }
  const glm::vec2 c = r.Center();
  for (std::size_t i = 1; i < angles.size(); ++i) {
    l.Triangle(c, Boundary(r, angles[i - 1], ellipse), Boundary(r, angles[i], ellipse), color);
  }
}

void RoundedRect(UiDrawList& l, const Rect& r, float radius, const Color& color) {
  // The radius is at most half the shorter side: 30 on a 100 by 20 rectangle becomes 10.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  if (radius < 0.5f) {
    l.Quad(r, color);
    return;
  }
  // The three quads and four corners do not overlap, so a translucent color is not blended twice.
  // When the radius is half the height, the side quads have no height and Quad drops them.
  l.Quad({r.x + radius, r.y, r.width - 2 * radius, r.height}, color);
  l.Quad({r.x, r.y + radius, radius, r.height - 2 * radius}, color);
  l.Quad({r.x + r.width - radius, r.y + radius, radius, r.height - 2 * radius}, color);
  const glm::vec2 centres[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                                {r.x + r.width - radius, r.y + radius},
                                {r.x + radius, r.y + radius},
                                {r.x + radius, r.y + r.height - radius}};
  for (int k = 0; k < 4; ++k) {  // quarter circles, clockwise from the top right
    const float start = static_cast<float>(k) * PI * 0.5f;
    for (int i = 0; i < 8; ++i) {
      const float a0 = start + PI * 0.5f * static_cast<float>(i) / 8.0f;
      const float a1 = start + PI * 0.5f * static_cast<float>(i + 1) / 8.0f;
      l.Triangle(centres[k], centres[k] + radius * glm::vec2(std::sin(a0), std::cos(a0)),
                 centres[k] + radius * glm::vec2(std::sin(a1), std::cos(a1)), color);
    }
  }
}

void Polygon(UiDrawList& l, const Rect& r, std::initializer_list<glm::vec2> unitPoints,
             const Color& color) {
  // Points in 0..1 of the rectangle; a fan from their centroid (shapes here are star-shaped).
  glm::vec2 centroid{0};
  for (glm::vec2 p : unitPoints) {
    centroid += p;
  }
  centroid /= static_cast<float>(unitPoints.size());
  auto at = [&](glm::vec2 p) { return r.Min() + p * r.Size(); };
  const glm::vec2* pts = unitPoints.begin();
  const std::size_t n = unitPoints.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The modulo joins the last point back to the first and closes the outline.
    l.Triangle(at(centroid), at(pts[i]), at(pts[(i + 1) % n]), color);
  }
}

// The fraction comes off each side: 0.3 of a width of 100 starts at 30 and leaves 40.
Rect Inset(const Rect& r, float fraction) {
  return {r.x + r.width * fraction, r.y + r.height * fraction, r.width * (1 - 2 * fraction),
          r.height * (1 - 2 * fraction)};
}

void Icon(UiDrawList& l, const Rect& r, ImageShape shape, const Color& color) {
  switch (shape) {
    case ImageShape::Coin:
      Fan(l, r, 0, 2 * PI, true, color, 32);
      Fan(l, Inset(r, 0.16f), 0, 2 * PI, true, Shade(color, 0.8f), 32);
      l.Quad({r.x + r.width * 0.44f, r.y + r.height * 0.3f, r.width * 0.12f, r.height * 0.4f},
             Shade(color, 1.15f));
      break;
    case ImageShape::Gem:
      Polygon(l, r, {{0.5f, 0.02f}, {0.02f, 0.62f}, {0.25f, 0.92f}, {0.75f, 0.92f}, {0.98f, 0.62f}},
              color);
      Polygon(l, r, {{0.5f, 0.02f}, {0.3f, 0.62f}, {0.5f, 0.92f}, {0.7f, 0.62f}},
              Shade(color, 1.2f));
      break;
    case ImageShape::Metal: {  // a hex nut
      // Six segments turn the ellipse into a hexagon, and starting at PI / 6 puts corners at left
      // and right with a flat edge on top.
      Fan(l, r, PI / 6, PI / 6 + 2 * PI, true, color, 6);
      Fan(l, Inset(r, 0.3f), 0, 2 * PI, true, Shade(color, 0.55f), 24);
      break;
    }
    case ImageShape::Star: {
      const glm::vec2 c = r.Center();
      for (int i = 0; i < 5; ++i) {
        // The first tip points straight up. Each tip at full radius is joined to two valleys at
        // 0.4 of it, halfway to its neighbours.
        const float a = 2 * PI * static_cast<float>(i) / 5;
        auto p = [&](float angle, float k) {
          return c + glm::vec2(std::sin(angle), std::cos(angle)) * r.Size() * 0.5f * k;
        };
        l.Triangle(c, p(a - PI / 5, 0.4f), p(a, 1.0f), color);
        l.Triangle(c, p(a, 1.0f), p(a + PI / 5, 0.4f), color);
      }
      break;
    }
    case ImageShape::Lock: {
      const Rect body{r.x + r.width * 0.12f, r.y, r.width * 0.76f, r.height * 0.58f};
      RoundedRect(l, body, r.width * 0.08f, color);
      const glm::vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.58f};
      const float outer = r.width * 0.3f, inner = r.width * 0.18f;
      for (int i = 0; i < 16; ++i) {  // the shackle: half a ring
        const float a0 = -PI / 2 + PI * static_cast<float>(i) / 16,
                    a1 = -PI / 2 + PI * static_cast<float>(i + 1) / 16;
        const glm::vec2 d0{std::sin(a0), std::cos(a0)}, d1{std::sin(a1), std::cos(a1)};
        // Stretches the ring vertically so that its outer edge rises 0.36 of the height above the
        // body, to 0.94 in all, whatever the aspect ratio.
        const glm::vec2 k{1.0f, r.height * 0.36f / outer};
        l.Triangle(c + d0 * outer * k, c + d1 * outer * k, c + d1 * inner * k, color);
        l.Triangle(c + d0 * outer * k, c + d1 * inner * k, c + d0 * inner * k, color);
      }
      l.Quad({r.x + r.width * 0.45f, r.y + r.height * 0.18f, r.width * 0.1f, r.height * 0.22f},
             Shade(color, 0.5f));
      break;
    }
    case ImageShape::Arrow:
      Polygon(l, r, {{0.5f, 1.0f}, {0.05f, 0.5f}, {0.95f, 0.5f}}, color);
      l.Quad({r.x + r.width * 0.33f, r.y, r.width * 0.34f, r.height * 0.52f}, color);
      break;
    case ImageShape::ArrowDown:
      Polygon(l, r, {{0.5f, 0.0f}, {0.95f, 0.5f}, {0.05f, 0.5f}}, color);
      l.Quad({r.x + r.width * 0.33f, r.y + r.height * 0.48f, r.width * 0.34f, r.height * 0.52f},
             color);
      break;
    default:
      break;
  }
}

}  // namespace

void UiDrawList::SetClip(bool clipped, const Rect& clip) {
  if (!batches.empty()) {
    UiBatch& last = batches.back();
    // The rectangle matters only while clipping is on; two unclipped states count as equal
    // whatever their clip holds.
    if (last.clipped == clipped && (!clipped || last.clip == clip)) {
      return;
    }
    // A batch without vertices is retargeted, so changing the clip several times in a row leaves
    // no empty batches.
    if (last.vertexCount == 0) {
      last.clipped = clipped;
      last.clip = clip;
      return;
    }
  }
  // The new batch starts where the vertex list ends now.
  batches.push_back({vertices.size(), 0, clipped, clip});
}

void UiDrawList::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Color& color) {
  // Triangles added before any SetClip call go into a default, unclipped batch.
  if (batches.empty()) {
    batches.push_back({});
  }
  const glm::vec4 v = Vec(color);
  vertices.push_back({a, {0, 0}, v, 0.0f});
  vertices.push_back({b, {0, 0}, v, 0.0f});
  vertices.push_back({c, {0, 0}, v, 0.0f});
  batches.back().vertexCount += 3;
}

void UiDrawList::Quad(const Rect& r, const Color& color) {
  if (r.width <= 0 || r.height <= 0) {
    return;
  }
  Triangle(r.Min(), {r.x + r.width, r.y}, r.Max(), color);
  Triangle(r.Min(), r.Max(), {r.x, r.y + r.height}, color);
}

void AddImage(UiDrawList& l, const Rect& rect, ImageShape shape, const Color& color,
              float cornerRadius, FillMethod fill, float amount, bool reversed) {
  amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  if (color.a <= 0.0f || rect.width <= 0 || rect.height <= 0) {
    return;
  }
  // The amount counts only with a fill method; with None, an amount of 0 still draws the whole
  // image.
  if (fill != FillMethod::None && amount <= 0.0f) {
    return;
  }
  Rect r = rect;
  // The straight fills shrink the rectangle, and the shape is then fitted into it rather than
  // cropped. A width of 200 at 0.25 becomes 50, starting at the left edge, or 150 further right
  // when reversed.
  if (fill == FillMethod::Horizontal) {
    r.width *= amount;
    if (reversed) {
      r.x = rect.x + rect.width - r.width;
    }
  } else if (fill == FillMethod::Vertical) {
    r.height *= amount;
    if (reversed) {
      r.y = rect.y + rect.height - r.height;
    }
  }
  // A partial radial fill sweeps an ellipse for Circle and Coin and a plain rectangle for other
  // shapes. A full one falls through and draws the real shape.
  if (fill == FillMethod::Radial && amount < 1.0f) {
    const float sweep = 2 * PI * amount * (reversed ? -1.0f : 1.0f);
    Fan(l, rect, 0.0f, sweep, shape == ImageShape::Circle || shape == ImageShape::Coin, color, 64);
    return;
  }
  switch (shape) {
    case ImageShape::Rectangle:
      l.Quad(r, color);
      break;
    case ImageShape::RoundedRectangle:
      RoundedRect(l, r, cornerRadius, color);
      break;
    case ImageShape::Circle:
      Fan(l, r, 0, 2 * PI, true, color, 48);
      break;
    default:
      Icon(l, r, shape, color);
      break;
  }
}

void AddText(UiDrawList& l, const TextLayout& layout, glm::vec2 atlasSize) {
  if (l.batches.empty()) {
    l.batches.push_back({});
  }
  for (const GlyphQuad& q : layout.quads) {
    const glm::vec4 c = Vec(q.color);
    // Atlas pixels become 0 to 1 coordinates: a glyph at column 64, 16 wide, in an atlas 256 wide
    // spans 0.25 to 0.3125.
    const float u0 = static_cast<float>(q.glyph.atlasX) / atlasSize.x;
    const float u1 = static_cast<float>(q.glyph.atlasX + q.glyph.width) / atlasSize.x;
    const float vTop = static_cast<float>(q.glyph.atlasY) / atlasSize.y;
    const float vBottom = static_cast<float>(q.glyph.atlasY + q.glyph.height) / atlasSize.y;
    const Rect& r = q.rect;
    // Atlas rows run downwards while screen y runs upwards, so the lower screen edge takes
    // vBottom.
    const UiVertex bl{{r.x, r.y}, {u0, vBottom}, c, 1.0f};
    const UiVertex br{{r.x + r.width, r.y}, {u1, vBottom}, c, 1.0f};
    const UiVertex tr{{r.x + r.width, r.y + r.height}, {u1, vTop}, c, 1.0f};
    const UiVertex tl{{r.x, r.y + r.height}, {u0, vTop}, c, 1.0f};
    for (const UiVertex& v : {bl, br, tr, bl, tr, tl}) {
      l.vertices.push_back(v);
    }
    l.batches.back().vertexCount += 6;
  }
}

}  // namespace engine
