/*
 * Keeps the pressed and interactable state of a control, shows it as a tint, and delivers clicks
 * to listeners. Every state change made by the methods here ends in UpdateLook, which derives the
 * tint from both flags. Button adds the click: a release inside leads to Click, which runs the
 * scene-bound actions first and then the onClick event.
 */
#include "engine/ui/selectable.h"

#include "engine/object/entity.h"
#include "engine/platform/log.h"

namespace engine {

void Selectable::DeclareFields(FieldList& f) {
  f.Field("interactable", interactable);
  f.Field("targetGraphic", targetGraphic);
  f.Field("pressedTint", pressedTint);
  f.Field("disabledTint", disabledTint);
}

void Selectable::SetInteractable(bool value) {
  interactable = value;
  // Drops a press in progress, so enabling the control again does not bring back the pressed tint.
  if (!value) {
    pressed = false;
  }
  UpdateLook();
}

void Selectable::OnPress(const PointerEventData&) {
  pressed = true;
  UpdateLook();
}

void Selectable::OnRelease(const PointerEventData&, bool) {
  pressed = false;
  UpdateLook();
}

void Selectable::OnDeactivate() {
  pressed = false;
  UpdateLook();
}

void Selectable::UpdateLook() {
  Graphic* graphic = targetGraphic.Get();
  // Without an assigned graphic, the one on the control's own entity is tinted.
  if (!graphic) {
    graphic = GetEntity().GetComponent<Graphic>();
  }
  if (!graphic) {
    return;
  }
  // Tested before pressed, because OnPress sets that flag even on a disabled control.
  if (!interactable) {
    graphic->SetControlTint(disabledTint);
  } else if (pressed) {
    graphic->SetControlTint(pressedTint);
  } else {
    graphic->SetControlTint({1, 1, 1, 1});
  }
}

void InvokeBoundActions(const std::vector<Ref<Component>>& targets,
                        const std::vector<std::string>& methods, const UiActionValue& value,
                        const std::string& controlName) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // Targets and methods are matched by index; a target beyond the end of the methods list gets
    // an empty action name.
    const std::string method = i < methods.size() ? methods[i] : std::string();
    Component* target = targets[i].Get();
    // The cast of a null target is null too, so this one check covers both a vanished listener and
    // one of the wrong type; the warning tells them apart.
    auto* receiver = dynamic_cast<UiActionReceiver*>(target);
    if (!receiver) {
      LogWarning("ui: " + controlName + ": listener " + std::to_string(i) +
                 (target ? " cannot take actions" : " is gone"));
      continue;
    }
    if (!receiver->OnUiAction(method, value)) {
      LogWarning("ui: " + controlName + ": " + std::string(target->TypeName()) +
                 " has no action \"" + method + "\"");
    }
  }
}

void Button::DeclareFields(FieldList& f) {
  Selectable::DeclareFields(f);
  f.Field("onClickTargets", onClickTargets);
  f.Field("onClickMethods", onClickMethods);
}

void Button::OnRelease(const PointerEventData& event, bool inside) {
  Selectable::OnRelease(event, inside);
  if (inside) {
    Click();
  }
}

void Button::Click() {
  // Guards direct calls as well as a control disabled between press and release.
  if (!IsInteractable()) {
    return;
  }
  InvokeBoundActions(onClickTargets, onClickMethods, std::monostate{}, GetEntity().Name());
  onClick.Invoke();
}

}  // namespace engine
