#pragma once

#include <string>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/platform/wall_clock.h"
#include "engine/ui/control.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"

namespace game {

/// A button that, once used, stays locked for a cooldown measured on the wall clock. Only
/// the moment of the last use is stored (as "MM/dd/yyyy HH:mm:ss" local time under
/// `dataKey`), so the lock survives leaving the screen and restarting the game. The remaining
/// time is recomputed from the clock each time the button becomes active and then counted
/// down by frame time.
class TimerButtonHandler : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(TimerButtonHandler)

 public:
  // Editor-set, in this order.
  std::string dataKey;                 ///< store key of the moment of the last use (text)
  float coolTime = 0.0f;               ///< cooldown in seconds
  engine::Ref<engine::Entity> mask;    ///< cover shown while locked (holds `timeText`)
  engine::Ref<engine::Text> timeText;  ///< remaining time as minutes:seconds

  /// The button on the same object, taken at creation.
  engine::Ref<engine::Button> btn;
  /// The moment read from the store at the last activation.
  engine::DateTime date;
  /// Seconds left; 0 or less means available.
  float timer = 0.0f;

  void DeclareFields(engine::FieldList& f) override;

  /// Starts the cooldown now: the full `coolTime` left, the current moment stored.
  void Reset();
  /// Unlocks the button when its mask is shown.
  void Available();
  /// Locks the button when its mask is hidden.
  void UnAvailable();
  /// "{m:D2}:{s:D2}" of `timer`; a cooldown of 100 minutes or more shows three minute digits.
  void UpdateTime();
  bool IsAvailable() const { return timer <= 0.0f; }

  /// Scene data may bind a control to "Reset".
  SCRAPLINE_UI_ACTIONS(TimerButtonHandler, Reset)

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;

 private:
  bool IsLockShown() const;
  void ShowLock(bool shown);

  // Whether the button is shown locked when there is no mask to tell it.
  bool lockedWithoutMask_ = false;
};

/// Minutes and seconds of a cooldown, "{0:D2}:{1:D2}"; a time below 0 shows "00:00".
std::string CooldownText(float seconds);

}  // namespace game
