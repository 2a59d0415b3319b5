#pragma once

#include <span>
#include <vector>

#include "engine/ui/rect.h"

namespace engine {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// A column of children from the top down.
struct VerticalLayoutSettings {
  Padding padding;
  float spacing = 0.0f;  ///< between neighbouring children
  /// Children take the container's inner width; else each keeps its own width, aligned.
  bool controlChildWidth = true;
  HorizontalAlign childAlignment = HorizontalAlign::Left;
};

/// Rectangles of the children (their preferred sizes given) inside `container`, top first.
std::vector<Rect> LayoutVertical(const Rect& container, const VerticalLayoutSettings& settings,
                                 std::span<const glm::vec2> childSizes);

/// Height the column needs: paddings, children and spacings (for sizing scroll content).
float VerticalLayoutHeight(const VerticalLayoutSettings& settings,
                           std::span<const glm::vec2> childSizes);

}  // namespace engine
