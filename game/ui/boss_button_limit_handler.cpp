#include "game/ui/boss_button_limit_handler.h"

#include "engine/core/object/fields.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/metal/timer_button_handler.h"

namespace game {

void BossButtonLimitHandler::DeclareFields(engine::FieldList& f) {
  f.Field("bossIndex", bossIndex);
  f.Field("lockMark", lockMark);
}

bool BossButtonLimitHandler::IsUnlocked(int32_t index) {
  if (index <= 0) {
    return true;
  }
  return engine::Store::Current().GetInt(
             Constant::Indexed(Constant::BossCompleteData, index - 1)) == 1;
}

void BossButtonLimitHandler::OnCreate() {
  btn = GetEntity().GetComponent<engine::Button>();
}

void BossButtonLimitHandler::OnActivate() {
  if (bossIndex <= 0) {
    return;
  }
  const bool unlocked = IsUnlocked(bossIndex);
  // A button still in its cooldown stays unusable: its cover is already shown, so the
  // cooldown would not lock it again, and it unlocks the button itself when it ends.
  const auto* cooldown = GetEntity().GetComponent<TimerButtonHandler>();
  const bool cooling = cooldown && !cooldown->IsAvailable();
  if (engine::Button* button = btn.Get()) {
    button->SetInteractable(unlocked && !cooling);
  }
  if (engine::Entity* mark = lockMark.Get()) {
    mark->SetActive(!unlocked);
  }
}

}  // namespace game
