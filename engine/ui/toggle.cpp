/*
 * Turns a release inside the control into a state flip; both setters refresh the checkmark, but
 * only the non-silent one notifies listeners.
 */
#include "engine/ui/toggle.h"

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"

namespace engine {

void Toggle::DeclareFields(FieldList& f) {
  Control::DeclareFields(f);
  f.Field("isOn", isOn);
  f.Field("checkmark", checkmark);
  f.Field("changeTargets", changeTargets);
  f.Field("changeMethods", changeMethods);
}

void Toggle::SetIsOnSilently(bool on) {
  isOn = on;
  UpdateCheckmark();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) {
    return;
  }
  // Stored before notifying, so a listener setting the same value again returns early instead of
  // recursing.
  SetIsOnSilently(on);
  InvokeBoundActions(changeTargets, changeMethods, on, GetEntity().Name());
  changed.Invoke(on);
}

void Toggle::OnRelease(const PointerEventData& event, bool inside) {
  Control::OnRelease(event, inside);
  if (inside && IsInteractable()) {
    AnnounceUse();
    SetIsOn(!isOn);
  }
}

void Toggle::OnActivate() {
  Control::OnActivate();
  // isOn is a public field that can be written without the setters, so the checkmark is matched
  // here, without notifying.
  UpdateCheckmark();
}

void Toggle::UpdateCheckmark() {
  if (Visual* mark = checkmark.Get()) {
    mark->GetEntity().SetActive(isOn);
  }
}

}  // namespace engine
