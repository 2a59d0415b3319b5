#include "engine/ui/toggle.h"

#include "engine/object/entity.h"

namespace engine {

void Toggle::DeclareFields(FieldList& f) {
  Selectable::DeclareFields(f);
  f.Field("isOn", isOn);
  f.Field("checkmark", checkmark);
  f.Field("onValueChangedTargets", onValueChangedTargets);
  f.Field("onValueChangedMethods", onValueChangedMethods);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  UpdateCheckmark();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) {
    return;
  }
  SetIsOnWithoutNotify(on);
  InvokeBoundActions(onValueChangedTargets, onValueChangedMethods, on, GetEntity().Name());
  onValueChanged.Invoke(on);
}

void Toggle::OnRelease(const PointerEventData& event, bool inside) {
  Selectable::OnRelease(event, inside);
  if (inside && IsInteractable()) {
    SetIsOn(!isOn);
  }
}

void Toggle::OnActivate() {
  Selectable::OnActivate();
  UpdateCheckmark();
}

void Toggle::UpdateCheckmark() {
  if (Graphic* mark = checkmark.Get()) {
    mark->GetEntity().SetActive(isOn);
  }
}

}  // namespace engine
