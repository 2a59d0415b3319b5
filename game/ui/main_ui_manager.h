#pragma once

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "game/core/warning.h"

namespace game {

/// The main screen. So far only the operations that the game manager and the upgrade rows
/// call; their bodies are filled in with the screen itself.
class MainUIManager : public engine::Component {
  SCRAPLINE_COMPONENT(MainUIManager)

 public:
  /// The main screen of the loaded main scene; none on the metal screen.
  static inline engine::Ref<MainUIManager> instance;

  void HideBattleMenu() {}
  void HideBossBattleMenu() {}
  void ReadyToBattle() {}
  void ShowWarning(Warning) {}
  void UpdateCoinText() {}
  void UpdateGemText() {}
  void UpdateMetalText() {}
  void UpdateTurretCountText() {}
  void HideSkipPopup() {}
  void HideSkipButton() {}

 protected:
  void OnCreate() override { instance = this; }
};

}  // namespace game
