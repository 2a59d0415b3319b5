/*
 * Polls the game and battle managers each frame and brings the controls in line with them. The
 * button handlers only pass requests to the GameManager; they touch no control, so the overlay and
 * the speed label change when OnFrame next sees the new state. The shown_ fields remember what was
 * last written, to skip work when nothing changed.
 */
#include "game/ui/battle_controls.h"

#include <algorithm>

#include "engine/core/object/fields.h"
#include "game/battle/battle_manager.h"
#include "game/battle/time_battle_manager.h"
#include "game/core/battle_speed.h"
#include "game/core/format.h"
#include "game/core/game_manager.h"

namespace game {

namespace {

// Compares with the object's own switch first, so calling this every frame calls SetActive only on
// a real change.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
  if (C* c = component.Get(); c && c->GetEntity().IsSwitchedOn() != shown) {
    c->GetEntity().SetActive(shown);
  }
}

void SetShown(const engine::Ref<engine::Entity>& object, bool shown) {
  if (engine::Entity* e = object.Get(); e && e->IsSwitchedOn() != shown) {
    e->SetActive(shown);
  }
}

}  // namespace

void BattleControls::DeclareFields(engine::FieldList& f) {
  f.Field("speedButton", speedButton);
  f.Field("speedText", speedText);
  f.Field("speedFormat", speedFormat);
  f.Field("pauseButton", pauseButton);
  f.Field("pauseOverlay", pauseOverlay);
  f.Field("enemyCountText", enemyCountText);
  f.Field("enemyCountFormat", enemyCountFormat);
}

void BattleControls::CycleBattleSpeed() {
  if (GameManager* game = GameManager::instance.Get()) {
    game->SetBattleSpeed(NextBattleSpeed(game->BattleSpeed()));
  }
}

void BattleControls::PauseBattle() {
  if (GameManager* game = GameManager::instance.Get()) {
    game->PauseBattle();
  }
}

void BattleControls::ResumeBattle() {
  if (GameManager* game = GameManager::instance.Get()) {
    game->ResumeBattle();
  }
}

void BattleControls::SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get(); t && t->GetText() != text) {
    t->SetText(text);
  }
}

void BattleControls::OnFrame() {
  const GameManager* game = GameManager::instance.Get();
  const bool inBattle = game && game->IsOnBattle();
  // shown_ starts at -1, which equals neither 0 nor 1, so the first frame sets both buttons
  // whatever state the scene left them in.
  if (shown_ != static_cast<int>(inBattle)) {
    shown_ = static_cast<int>(inBattle);
    SetShown(speedButton, inBattle);
    SetShown(pauseButton, inBattle);
  }
  // inBattle is tested first because it implies a non-null game; outside a battle the overlay is
  // hidden without reading the pointer.
  SetShown(pauseOverlay, inBattle && game->IsBattlePaused());
  if (!inBattle) {
    // Not tied to shown_, since this text also depends on the kind of battle.
    SetShown(enemyCountText, false);
    return;
  }
  if (const int32_t speed = game->BattleSpeed(); speed != shownSpeed_) {
    shownSpeed_ = speed;
    SetLabel(speedText, Format(speedFormat, speed));
  }
  // The time battle's runner cannot die: there is nothing to count down.
  const BattleManager* battle = BattleManager::instance.Get();
  const bool counts = battle && !dynamic_cast<const TimeBattleManager*>(battle);
  SetShown(enemyCountText, counts);
  // A missing battle or a negative count becomes 0. While the count is hidden shownCount_ stays as
  // it was, so the label is still compared with what it really shows.
  if (const int32_t count = std::max<int32_t>(battle ? battle->currentEnemyCount : 0, 0);
      counts && count != shownCount_) {
    shownCount_ = count;
    SetLabel(enemyCountText, Format(enemyCountFormat, count));
  }
}

}  // namespace game
