#include "game/metal/timer_button_handler.h"

#include <optional>

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/format.h"
#include "game/core/limits.h"
#include "game/core/numbers.h"

namespace game {

void TimerButtonHandler::DeclareFields(engine::FieldList& f) {
  f.Field("dataKey", dataKey);
  f.Field("coolTime", coolTime).Range(0, MAX_COOL_TIME_SECONDS);
  f.Field("mask", mask);
  f.Field("timeText", timeText);
}

void TimerButtonHandler::OnCreate() {
  btn.Reset(GetEntity().GetComponent<engine::Button>());
}

void TimerButtonHandler::OnActivate() {
  if (dataKey.empty()) {
    engine::LogWarning("cooldown button '" + GetEntity().Name() +
                       "' has no dataKey; its cooldown is not kept");
    return;
  }
  engine::Store& store = engine::Store::Current();
  const engine::DateTime now = engine::CurrentWallClock().Now();
  if (!store.HasKey(dataKey)) {
    // A button never used before is available at once.
    store.SetString(dataKey, now.AddSeconds(-static_cast<double>(coolTime)).ToText());
  }
  std::string whyNot;
  const std::optional<engine::DateTime> stored =
      engine::ParseDateTime(store.GetString(dataKey), &whyNot);
  if (!stored) {
    // The timer keeps its value (0 at first), so the button stays usable.
    engine::LogWarning("cooldown under " + dataKey + ": " + whyNot + "; the time left is kept");
    return;
  }
  date = *stored;
  // A clock set back since the last use lengthens the cooldown; there is no upper clamp.
  timer = static_cast<float>(static_cast<double>(coolTime) - engine::SecondsBetween(date, now));
}

void TimerButtonHandler::OnFrame() {
  if (timer <= 0.0f) {
    Available();
    return;
  }
  UnAvailable();
  // A wall-clock cooldown: a faster or paused battle does not change how it counts down.
  timer -= GetWorld().Time().SteadyDeltaTime();
  UpdateTime();
}

bool TimerButtonHandler::IsLockShown() const {
  if (const engine::Entity* cover = mask.Get()) {
    return cover->IsSwitchedOn();
  }
  return lockedWithoutMask_;
}

void TimerButtonHandler::ShowLock(bool shown) {
  if (engine::Entity* cover = mask.Get()) {
    cover->SetActive(shown);
  }
  lockedWithoutMask_ = shown;
  if (engine::Button* button = btn.Get()) {
    button->SetInteractable(!shown);
  }
}

void TimerButtonHandler::Available() {
  if (IsLockShown()) {
    ShowLock(false);
  }
}

void TimerButtonHandler::UnAvailable() {
  if (!IsLockShown()) {
    ShowLock(true);
  }
}

void TimerButtonHandler::Reset() {
  timer = coolTime;
  // The label reads the full cooldown at once, before the first frame counts it down.
  UpdateTime();
  if (dataKey.empty()) {
    return;
  }
  engine::Store::Current().SetString(dataKey, engine::CurrentWallClock().Now().ToText());
}

void TimerButtonHandler::UpdateTime() {
  if (engine::Text* label = timeText.Get()) {
    label->SetText(CooldownText(timer));
  }
}

std::string CooldownText(float seconds) {
  // A frame that overshoots the end would otherwise show a negative second.
  const float left = seconds > 0.0f ? seconds : 0.0f;
  const int32_t minutes = TruncToInt(left / 60.0f);
  const int32_t rest = TruncToInt(left - static_cast<float>(minutes) * 60.0f);
  return Format("{0:D2}:{1:D2}", minutes, rest);
}

}  // namespace game
