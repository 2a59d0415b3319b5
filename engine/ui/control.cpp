/*
 * Turns pointer presses and releases into a control's tint and, for a button, into a click. The
 * handlers and SetInteractable change the state, then UpdateLook derives the tint from it afresh.
 * A release inside a button leads to Click, which announces the use, runs the actions bound in
 * scene data through InvokeBoundActions and then invokes clicked.
 */
#include "engine/ui/control.h"

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Control::DeclareFields(FieldList& f) {
  f.Field("interactable", interactable);
  f.Field("targetVisual", targetVisual);
  f.Field("pressedTint", pressedTint);
  f.Field("disabledTint", disabledTint);
}

void Control::SetInteractable(bool value) {
  interactable = value;
  // Drops a held press, so enabling the control again before the release does not bring back the
  // pressed tint.
  if (!value) {
    pressed_ = false;
  }
  UpdateLook();
}

void Control::OnPress(const PointerEventData&) {
  pressed_ = true;
  UpdateLook();
}

void Control::OnRelease(const PointerEventData&, bool) {
  pressed_ = false;
  UpdateLook();
}

void Control::OnDeactivate() {
  pressed_ = false;
  UpdateLook();
}

// The disabled tint wins over the pressed one. Without a visual the state still changes, only
// nothing shows it.
void Control::UpdateLook() {
  Visual* visual = targetVisual.Get();
  if (!visual) {
    visual = GetEntity().GetComponent<Visual>();
  }
  if (!visual) {
    return;
  }
  if (!interactable) {
    visual->SetControlTint(disabledTint);
  } else if (pressed_) {
    visual->SetControlTint(pressedTint);
  } else {
    visual->SetControlTint({1, 1, 1, 1});
  }
}

void InvokeBoundActions(const std::vector<Ref<Component>>& targets,
                        const std::vector<std::string>& methods, const UiActionValue& value,
                        const std::string& controlName) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // The list of methods may be shorter than the targets: with two targets and one name, the
    // second receiver gets an empty method.
    const std::string method = i < methods.size() ? methods[i] : std::string();
    Component* target = targets[i].Get();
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

void Control::AnnounceUse() const {
  if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) {
    ui->controlUsed.Invoke(*this);
  }
}

void Button::DeclareFields(FieldList& f) {
  Control::DeclareFields(f);
  f.Field("clickTargets", clickTargets);
  f.Field("clickMethods", clickMethods);
}

void Button::OnRelease(const PointerEventData& event, bool inside) {
  // The base clears the pressed state first, so click listeners already find the button released.
  Control::OnRelease(event, inside);
  if (inside) {
    Click();
  }
}

void Button::Click() {
  if (!IsInteractable()) {
    return;
  }
  AnnounceUse();
  InvokeBoundActions(clickTargets, clickMethods, std::monostate{}, GetEntity().Name());
  clicked.Invoke();
}

}  // namespace engine
