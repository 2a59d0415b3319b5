/*
 * Maps pointer positions to a ranged value and mirrors it in the anchors of the fill and handle; a
 * simpler bar drives an image's fill amount. Pointer input goes through SetValue, which stores and
 * redraws through SetValueSilently before it tells listeners, so they already see the new state.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/ui/image.h"

namespace engine {

void Slider::DeclareFields(FieldList& f) {
  Control::DeclareFields(f);
  f.Field("value", value);
  f.Field("minValue", minValue);
  f.Field("maxValue", maxValue);
  f.Field("fillRect", fillRect);
  f.Field("handleRect", handleRect);
  f.Field("changeTargets", changeTargets);
  f.Field("changeMethods", changeMethods);
}

float Slider::Clamp(float v) const {
  // NaN and infinities fall back to the minimum.
  if (!std::isfinite(v)) {
    v = minValue;
  }
  // std::clamp needs ordered bounds, and minValue may be the larger one.
  return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float Slider::NormalizedValue() const {
  const float range = maxValue - minValue;
  // Works for a reversed range as well: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return range == 0.0f ? 0.0f : std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetValueSilently(float v) {
  value = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float clamped = Clamp(v);
  // Compares after clamping, so dragging on past an end does not notify again.
  if (clamped == value) {
    return;
  }
  SetValueSilently(clamped);
  InvokeBoundActions(changeTargets, changeMethods, value, GetEntity().Name());
  changed.Invoke(value);
}

void Slider::SetFromPointer(glm::vec2 screen) {
  const UiRect* rect = GetEntity().GetComponent<UiRect>();
  if (!rect) {
    return;
  }
  const Rect r = rect->ScreenRect();
  if (r.width <= 0.0f) {
    return;
  }
  const float t = std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
  // With a range of 0 to 10 and a rectangle 200 pixels wide, a pointer 50 pixels from the left
  // sets 2.5.
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPress(const PointerEventData& event) {
  Control::OnPress(event);
  SetFromPointer(event.position);
}

void Slider::OnDragWhilePressed(const PointerEventData& event) {
  SetFromPointer(event.position);
}

void Slider::OnActivate() {
  Control::OnActivate();
  // Brings a value set directly or by scene data into range, without running the listeners.
  value = Clamp(value);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (UiRect* fill = fillRect.Get()) {
    // Only the right anchor moves; the left one and the offsets keep their set-up.
    fill->anchorMax.x = t;
  }
  if (UiRect* handle = handleRect.Get()) {
    handle->anchorMin.x = handle->anchorMax.x = t;
  }
}

void ProgressBar::DeclareFields(FieldList& f) {
  f.Field("value", value);
  f.Field("fill", fill);
}

void ProgressBar::SetValue(float v) {
  value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  if (auto* image = dynamic_cast<Image*>(fill.Get())) {
    image->SetFillAmount(value);
  }
}

}  // namespace engine
