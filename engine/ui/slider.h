#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/ref.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_rect.h"

namespace engine {

/// A horizontal slider from `minValue` (left) to `maxValue` (right): pressing or dragging
/// sets the value from the pointer. `fillRect` stretches to the value, `handleRect` sits
/// on it.
class Slider : public Control {
  SCRAPLINE_COMPONENT(Slider)

 public:
  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  Ref<UiRect> fillRect;
  Ref<UiRect> handleRect;
  std::vector<Ref<Component>> changeTargets;
  std::vector<std::string> changeMethods;
  /// Runs with the new value after every change (scene-bound listeners first).
  UiEvent<float> changed;

  void DeclareFields(FieldList& f) override;

  float Value() const { return value; }
  /// Clamps to the range; the change event runs only when the value really changes.
  void SetValue(float v);
  void SetValueSilently(float v);
  /// (value − min) / (max − min), 0 for an empty range.
  float NormalizedValue() const;

  void OnPress(const PointerEventData& event) override;
  void OnDragWhilePressed(const PointerEventData& event) override;
  bool LetsScrollTakeOver() const override { return false; }

 protected:
  void OnActivate() override;

 private:
  float Clamp(float v) const;
  void SetFromPointer(glm::vec2 screen);
  void UpdateVisuals();
};

/// A bar that shows a value 0..1 through the fill amount of its fill image.
class ProgressBar : public Component {
  SCRAPLINE_COMPONENT(ProgressBar)

 public:
  float value = 0.0f;
  Ref<Visual> fill;

  void DeclareFields(FieldList& f) override;
  float Value() const { return value; }
  /// Clamped to 0..1.
  void SetValue(float v);

 protected:
  void OnActivate() override { SetValue(value); }
};

}  // namespace engine
