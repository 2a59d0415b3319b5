/*
 * Converts between the two ways of placing a rectangle, corner offsets and pivot position plus
 * size delta, and resolves either against a parent. The factories all go through SetOffsets, whose
 * result Resolve reads back through OffsetMin and OffsetMax.
 */
#include "engine/ui/rect_layout.h"

namespace engine {

RectLayout RectLayout::FromOffsets(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin,
                                   glm::vec2 offsetMax, glm::vec2 pivot) {
  RectLayout layout;
  layout.anchorMin = anchorMin;
  layout.anchorMax = anchorMax;
  layout.pivot = pivot;
  // Must come after the pivot is assigned, since SetOffsets reads it.
  layout.SetOffsets(offsetMin, offsetMax);
  return layout;
}

RectLayout RectLayout::Stretch(float inset) {
  return FromOffsets({0, 0}, {1, 1}, {inset, inset}, {-inset, -inset});
}

// With these definitions, for any parent: rect.min = anchorMinPoint + OffsetMin() and
// rect.max = anchorMaxPoint + OffsetMax().
glm::vec2 RectLayout::OffsetMin() const {
  return anchoredPosition - sizeDelta * pivot;
}
glm::vec2 RectLayout::OffsetMax() const {
  return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
}

void RectLayout::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
  // Stretch(10) with a centre pivot gives sizeDelta -20 and anchoredPosition 0: 20 units narrower
  // than the parent.
  sizeDelta = offsetMax - offsetMin;
  anchoredPosition = offsetMin + sizeDelta * pivot;
}

Rect RectLayout::Resolve(const Rect& parent) const {
  const glm::vec2 anchorLo = parent.Min() + parent.Size() * anchorMin;
  const glm::vec2 anchorHi = parent.Min() + parent.Size() * anchorMax;
  return Rect::FromMinMax(anchorLo + OffsetMin(), anchorHi + OffsetMax());
}

}  // namespace engine
