#pragma once

#include <string>
#include <vector>

#include "engine/core/object/color.h"
#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/visual.h"

namespace engine {

/// Base of the controls: an interactable flag with a greyed look, and a pressed look while
/// the pointer holds it. The UI system routes presses to it; a control that is not
/// interactable takes no press and no click (but still covers what lies under it).
class Control : public Component {
 public:
  bool interactable = true;
  /// What the look is put on; the first visual of this entity when empty.
  Ref<Visual> targetVisual;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

  void DeclareFields(FieldList& f) override;

  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  void SetInteractable(bool value);
  bool IsPressed() const { return pressed_; }

  /// Listeners added by code, told of a press on the control while it is shown but not
  /// interactable (to say why nothing happens).
  UiEvent<> refusedPress;

  /// Called by the UI system, in this order: a press on the control, drags while held,
  /// then the release (`inside`: released over this control, which makes a click).
  virtual void OnPress(const PointerEventData& event);
  virtual void OnDragWhilePressed(const PointerEventData&) {}
  virtual void OnRelease(const PointerEventData& event, bool inside);
  /// Whether a scroll view may take over a drag that began on this control.
  virtual bool LetsScrollTakeOver() const { return true; }

 protected:
  void OnActivate() override { UpdateLook(); }
  void OnDeactivate() override;
  void UpdateLook();
  /// Tells the UI system's `controlUsed` listeners that the player used this control.
  void AnnounceUse() const;

 private:
  bool pressed_ = false;
};

/// Runs the actions bound in scene data: targets[i] gets methods[i]. Targets that are
/// gone, or do not know the action, are logged and skipped.
void InvokeBoundActions(const std::vector<Ref<Component>>& targets,
                        const std::vector<std::string>& methods, const UiActionValue& value,
                        const std::string& controlName);

/// A push button: a press and a release inside it make a click.
class Button : public Control {
  SCRAPLINE_COMPONENT(Button)

 public:
  /// Listeners bound in scene data; they run before those added by code.
  std::vector<Ref<Component>> clickTargets;
  std::vector<std::string> clickMethods;
  /// Listeners added by code, run in the order added.
  UiEvent<> clicked;

  void DeclareFields(FieldList& f) override;
  void OnRelease(const PointerEventData& event, bool inside) override;

  /// Runs the click listeners now (used by the release; does nothing when not interactable).
  void Click();
};

}  // namespace engine
