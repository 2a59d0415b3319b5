#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/entity.h"
#include "engine/ui/image.h"

namespace engine {

void Slider::DeclareFields(FieldList& f) {
  Selectable::DeclareFields(f);
  f.Field("value", value);
  f.Field("minValue", minValue);
  f.Field("maxValue", maxValue);
  f.Field("fillRect", fillRect);
  f.Field("handleRect", handleRect);
  f.Field("onValueChangedTargets", onValueChangedTargets);
  f.Field("onValueChangedMethods", onValueChangedMethods);
}

float Slider::Clamp(float v) const {
  if (!std::isfinite(v)) {
    v = minValue;
  }
  return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float Slider::NormalizedValue() const {
  const float range = maxValue - minValue;
  return range == 0.0f ? 0.0f : std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float clamped = Clamp(v);
  if (clamped == value) {
    return;
  }
  SetValueWithoutNotify(clamped);
  InvokeBoundActions(onValueChangedTargets, onValueChangedMethods, value, GetEntity().Name());
  onValueChanged.Invoke(value);
}

void Slider::SetFromPointer(glm::vec2 screen) {
  const RectTransform* rect = GetEntity().GetComponent<RectTransform>();
  if (!rect) {
    return;
  }
  const Rect r = rect->ScreenRect();
  if (r.width <= 0.0f) {
    return;
  }
  const float t = std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPress(const PointerEventData& event) {
  Selectable::OnPress(event);
  SetFromPointer(event.position);
}

void Slider::OnDragWhilePressed(const PointerEventData& event) {
  SetFromPointer(event.position);
}

void Slider::OnActivate() {
  Selectable::OnActivate();
  value = Clamp(value);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMax.x = t;
  }
  if (RectTransform* handle = handleRect.Get()) {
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
