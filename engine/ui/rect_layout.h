#pragma once

#include "engine/ui/rect.h"

namespace engine {

/// Where a rectangle sits inside its parent: anchors are fractions of the parent (0..1),
/// the pivot a fraction of the rectangle itself. With equal anchors the rectangle has a
/// fixed `sizeDelta` and sits `anchoredPosition` from the anchor point; with spread anchors
/// it stretches with the parent, `sizeDelta` adding to the spread.
struct RectLayout {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  /// A layout whose corners sit `offsetMin` / `offsetMax` from the anchor corners.
  static RectLayout FromOffsets(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin,
                                glm::vec2 offsetMax, glm::vec2 pivot = {0.5f, 0.5f});
  /// Stretches over the whole parent, minus an inset on each side.
  static RectLayout Stretch(float inset = 0.0f);

  /// Offsets of the lower left / upper right corners from the anchor corners, in `parent`.
  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;
  void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);

  /// The rectangle inside `parent`.
  Rect Resolve(const Rect& parent) const;
};

}  // namespace engine
