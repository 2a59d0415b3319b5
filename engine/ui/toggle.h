#pragma once

#include <string>
#include <vector>

#include "engine/core/object/ref.h"
#include "engine/ui/control.h"

namespace engine {

/// An on/off switch: a click flips it. `checkmark` is shown only while it is on.
class Toggle : public Control {
  SCRAPLINE_COMPONENT(Toggle)

 public:
  bool isOn = false;
  Ref<Visual> checkmark;
  std::vector<Ref<Component>> changeTargets;
  std::vector<std::string> changeMethods;
  /// Runs with the new state after every change (scene-bound listeners first).
  UiEvent<bool> changed;

  void DeclareFields(FieldList& f) override;

  bool IsOn() const { return isOn; }
  /// Changes the state; the change event runs only when the state really changes.
  void SetIsOn(bool on);
  void SetIsOnSilently(bool on);
  void OnRelease(const PointerEventData& event, bool inside) override;

 protected:
  void OnActivate() override;

 private:
  void UpdateCheckmark();
};

}  // namespace engine
