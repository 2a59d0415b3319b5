#pragma once

#include <cstdint>
#include <string>

#include "game/core/current_slot.h"
#include "game/core/warning.h"

namespace game {

struct BattleReport;
enum class Relic : int32_t;

/// What the floors below the screen ask of the main screen: the battles, turrets, upgrades and
/// metal production tell it what to show, at the step where it changes. The screen (game/ui)
/// implements it and claims the slot while it exists; below it, code reaches the screen only
/// through `MainScreen::Current()`, so no lower folder includes the screen's headers.
class MainScreen {
 public:
  /// The main screen of the loaded main scene, or none (on the metal screen, in tests without
  /// a screen).
  static MainScreen* Current() { return CurrentSlot<MainScreen>::Get(); }

  // Balance, level and turret-count texts, read from the store.
  virtual void UpdateCoinText() = 0;
  virtual void UpdateGemText() = 0;
  virtual void UpdateMetalText() = 0;
  virtual void UpdateTurretCountText() = 0;
  virtual void UpdatePlayerLevelText() = 0;

  // Stage bar.
  virtual void ShowStageText() = 0;
  virtual void UpdateNormalStageText() = 0;
  virtual void UpgradeNormalStageText() = 0;
  virtual void UpdateBossStageText() = 0;
  virtual void UpdateTimeStageText(float distance, float currentDistance) = 0;
  virtual void UpdateMainStageText() = 0;

  // Menus and layouts.
  virtual void CloseAllMenu() = 0;
  virtual void HideBattleMenu() = 0;
  virtual void HideBossBattleMenu() = 0;
  virtual void ReadyToBattle() = 0;
  virtual void ReadyToMain() = 0;

  // In-battle controls.
  virtual void ShowSkipButton() = 0;
  virtual void HideSkipButton() = 0;
  virtual void HideSkipPopup() = 0;
  virtual void UpdateBossTimerButton(int32_t index) = 0;

  // Turret removal.
  virtual void ShowRemoveTurretButton() = 0;
  virtual void HideRemoveTurretButton() = 0;
  virtual void HideRemoveTurretPopup() = 0;

  virtual void ShowWarning(Warning warning) = 0;
  /// A short line that says why a tap did nothing, or what a feature is for.
  virtual void ShowHint(const std::string& text) = 0;

  // Popups.
  virtual void ShowBattleEndPanel() = 0;
  /// Fills the shown end panel: its message (`hadTurrets`: the battle had turrets to fight
  /// with) and the report of what the battle achieved.
  virtual void ShowBattleEndReport(bool hadTurrets, const BattleReport& report) = 0;
  virtual void ShowBossResultSucceedPopup(int32_t gem, int32_t coin) = 0;
  virtual void ShowBossResultFailPopup() = 0;
  virtual void ShowTimeResultPopup(int64_t record, int32_t coin) = 0;
  virtual void ShowRelicGetPopup(Relic relic) = 0;
  virtual void ShowLevelUpPopup() = 0;

 protected:
  MainScreen() = default;
  ~MainScreen() = default;
  MainScreen(const MainScreen&) = delete;
  MainScreen& operator=(const MainScreen&) = delete;

  /// The screen's component takes the slot when it is created.
  void ClaimCurrent(engine::Component& self) { CurrentSlot<MainScreen>::Claim(self, *this); }
};

}  // namespace game
