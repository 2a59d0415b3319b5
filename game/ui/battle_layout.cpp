/*
 * Switches the main screen's controls between the battle layout and the layout outside battles.
 * ToBattle and ToMain reverse each other for the main, skill, shop, settings, start and quit
 * buttons, and the quit button's handler is connected in the first and dropped in the second.
 * Purchases, player level and stage are read from the store at each call, so a change there shows
 * at the next call.
 */
#include "game/ui/battle_layout.h"

#include <array>
#include <string_view>

#include "engine/store/store.h"
#include "game/battle/battle_manager.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/ui/optional_ui.h"

namespace game {

namespace {

int32_t Stored(std::string_view key) {
  return engine::Store::Current().GetInt(key);
}

}  // namespace

void BattleLayout::ToBattle() {
  for (const auto& button : c_.mainButtons) {
    SetShown(button, false);
  }
  for (const auto& button : c_.skillButtons) {
    SetShown(button, true);
  }
  // The bomb needs no purchase; the other three are usable once bought.
  static constexpr std::array<std::string_view, 3> PURCHASE_KEYS{
      Constant::SkillHealPurchaseData, Constant::SkillPullPurchaseData,
      Constant::SkillPowerupPurchaseData};
  // Key i belongs to button i + 1, because the bomb takes slot 0: key 0 governs button 1, the
  // heal. The bound on i + 1 allows a shorter button list.
  for (size_t i = 0; i < PURCHASE_KEYS.size() && i + 1 < c_.skillButtons.size(); ++i) {
    SetUsable(c_.skillButtons[i + 1], Stored(PURCHASE_KEYS[i]) == 1);
  }
  SetUsable(c_.createMetalButton, false);
  if (engine::Toggle* move = c_.moveTurretToggle.Get()) {
    // Switching off comes before hiding, so the move mode does not stay on behind a hidden switch.
    // ToMain shows the switch again without turning it on.
    if (move->IsOn()) {
      move->SetIsOn(false);
    }
    move->GetEntity().SetActive(false);
  }
  SetShown(c_.startBattleButton, false);
  SetShown(c_.quitBattleButton, true);
  if (engine::Button* quit = c_.quitBattleButton.Get()) {
    // One binding per battle, even if a previous battle's was not dropped.
    quit->clicked.DisconnectAll();
    quit->clicked.Connect([] {
      if (BattleManager* battle = BattleManager::instance.Get()) {
        battle->GameOver();
      }
    });
  }
  SetShown(c_.shopButton, false);
  SetShown(c_.settingsButton, false);
}

void BattleLayout::ToMain() {
  for (const auto& button : c_.mainButtons) {
    SetShown(button, true);
  }
  for (const auto& button : c_.skillButtons) {
    SetShown(button, false);
  }
  SetUsable(c_.createMetalButton, true);
  SetShown(c_.moveTurretToggle, true);
  SetShown(c_.startBattleButton, true);
  SetShown(c_.quitBattleButton, false);
  if (engine::Button* quit = c_.quitBattleButton.Get()) {
    quit->clicked.DisconnectAll();
  }
  SetShown(c_.shopButton, true);
  SetShown(c_.settingsButton, true);
  HideSkip();
}

void BattleLayout::OfferSkip() {
  // At the edge, level 2 with stage 445 gets the offer, while stage 446 does not.
  if (Stored(Constant::PlayerLevelData) >= 2 &&
      Stored(Constant::NormalStageData) < GameManager::SKIP_STAGE) {
    SetShown(c_.skipButton, true);
  }
}

void BattleLayout::HideSkip() {
  SetShown(c_.skipButton, false);
}

void BattleLayout::OfferTurretRemoval() {
  const GameManager* game = GameManager::instance.Get();
  // Without a GameManager no battle counts as running, so the button is shown.
  if (game && game->IsOnBattle()) {
    return;
  }
  SetShown(c_.removeTurretButton, true);
}

void BattleLayout::HideTurretRemoval() {
  SetShown(c_.removeTurretButton, false);
}

}  // namespace game
