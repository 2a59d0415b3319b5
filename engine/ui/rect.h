#pragma once

#include <glm/glm.hpp>

namespace engine {

/// An axis-aligned rectangle in a y-up space (screen pixels with the origin at the bottom
/// left, or canvas units): (x, y) is the lower left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Inclusive of the lower and left edges, exclusive of the upper and right ones, so two
  /// rectangles that touch never both contain a point.
  bool Contains(glm::vec2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
  /// Whether the two share some area (rectangles that only touch do not).
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  static Rect FromMinMax(glm::vec2 min, glm::vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
