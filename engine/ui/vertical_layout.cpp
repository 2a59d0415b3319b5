/*
 * Stacks child rectangles downwards in a space where y points up, and computes the height such a
 * stack needs. Both functions treat negative child heights as zero and use the same paddings and
 * spacing, so they must change together for content sized by one to fit the other.
 */
#include "engine/ui/vertical_layout.h"

#include <algorithm>

namespace engine {

std::vector<Rect> LayoutVertical(const Rect& container, const VerticalLayoutSettings& s,
                                 std::span<const glm::vec2> childSizes) {
  std::vector<Rect> rects;
  rects.reserve(childSizes.size());
  const float innerLeft = container.x + s.padding.left;
  const float innerWidth = std::max(0.0f, container.width - s.padding.left - s.padding.right);
  float top = container.y + container.height - s.padding.top;
  for (const glm::vec2 size : childSizes) {
    const float height = std::max(0.0f, size.y);
    float width = s.controlChildWidth ? innerWidth : std::max(0.0f, size.x);
    float x = innerLeft;
    if (!s.controlChildWidth) {
      if (s.childAlignment == HorizontalAlign::Center) {
        // A child wider than the inner width gets a negative offset here and sticks out equally on
        // both sides.
        x += (innerWidth - width) * 0.5f;
      }
      if (s.childAlignment == HorizontalAlign::Right) {
        x += innerWidth - width;
      }
    }
    // A rectangle's y is its bottom edge. With top at 90, height 20 and spacing 5, this child sits
    // at y = 70 and the next top is 65.
    rects.push_back({x, top - height, width, height});
    top -= height + s.spacing;
  }
  return rects;
}

float VerticalLayoutHeight(const VerticalLayoutSettings& s, std::span<const glm::vec2> sizes) {
  float height = s.padding.top + s.padding.bottom;
  for (const glm::vec2 size : sizes) {
    height += std::max(0.0f, size.y);
  }
  // Gaps lie only between children; the guard also keeps size() - 1 from wrapping round on an
  // empty list.
  if (sizes.size() > 1) {
    height += s.spacing * static_cast<float>(sizes.size() - 1);
  }
  return height;
}

}  // namespace engine
