#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/ui/control.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "game/core/warning.h"
#include "game/core/warning_line.h"

namespace game {

class TimerButtonHandler;

/// The metal screen: the three balances, the warning line, the speed-up button with its
/// confirmation popup and the metal-screen tutorial. Every reference is set in the scene; one
/// left unset is skipped.
class MetalCreateUIManager : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(MetalCreateUIManager)

 public:
  /// The metal screen of the loaded metal scene; none on the main screen.
  static inline engine::Ref<MetalCreateUIManager> instance;

  // Editor-set, in this order.
  engine::Ref<engine::Text> playerCoinText;
  engine::Ref<engine::Text> playerGemText;
  engine::Ref<engine::Text> playerMetalText;
  engine::Ref<engine::Text> warningText;
  engine::Ref<TimerButtonHandler> metalSpeedUpButton;
  engine::Ref<engine::Button> metalSpeedUpConfirmButton;
  engine::Ref<engine::Entity> metalSpeedUpPopup;
  engine::Ref<engine::Entity> tutorial;  ///< inactive until shown
  /// The warning line's text of each `Warning`, in value order; the screen knows the first
  /// four (what its purchases can be refused for).
  std::vector<std::string> warningTexts;
  /// The unit words of large amounts, handed over when the screen is created (as the main
  /// screen does).
  std::vector<std::string> amountUnits;

  void DeclareFields(engine::FieldList& f) override;

  void UpdateCoinText();
  void UpdateGemText();
  void UpdateMetalText();
  /// Shows the warning line with the text of `warning`, restarting it when already shown;
  /// a warning without a metal-screen text shows an empty line.
  void ShowWarning(Warning warning);
  void ShowMetalSpeedUpPopup();
  void HideMetalSpeedUpPopup();
  SCRAPLINE_UI_ACTIONS(MetalCreateUIManager, ShowMetalSpeedUpPopup, HideMetalSpeedUpPopup)

 protected:
  /// Binds the confirm button: the speed-up starts, then the speed-up button locks.
  void OnCreate() override;
  void OnFirstRun() override;
  void OnDestroy() override;

 private:
  WarningLine warningLine_{warningText, warningTexts};
};

}  // namespace game
