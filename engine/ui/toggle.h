#pragma once

#include "engine/ui/selectable.h"

namespace engine {

/// An on/off switch: a click flips it. `checkmark` is shown only while it is on.
class Toggle : public Selectable {
  SCRAPLINE_COMPONENT(Toggle)

 public:
  bool isOn = false;
  Ref<Graphic> checkmark;
  std::vector<Ref<Component>> onValueChangedTargets;
  std::vector<std::string> onValueChangedMethods;
  /// Runs with the new state after every change (scene-bound listeners first).
  UiEvent<bool> onValueChanged;

  void DeclareFields(FieldList& f) override;

  bool IsOn() const { return isOn; }
  /// Changes the state; the change event runs only when the state really changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnRelease(const PointerEventData& event, bool inside) override;

 protected:
  void OnActivate() override;

 private:
  void UpdateCheckmark();
};

}  // namespace engine
