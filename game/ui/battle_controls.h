#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/ui/control.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"

namespace game {

/// The battle layout's own controls beside the quit button: the speed button cycling ×1, ×2,
/// ×3, the pause button with its overlay and resume button, and the count of enemies left in
/// the wave. They show while a battle runs and hide with it. Scene data binds the buttons to
/// "CycleBattleSpeed", "PauseBattle" and "ResumeBattle".
class BattleControls : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(BattleControls)

 public:
  // Editor-set; any of them may be left unset.
  engine::Ref<engine::Button> speedButton;
  /// The speed button's label, written with `speedFormat` ("×{0}").
  engine::Ref<engine::Text> speedText;
  std::string speedFormat = "x{0}";
  engine::Ref<engine::Button> pauseButton;
  /// Shown while the battle is paused; it covers the field so nothing else takes a tap.
  engine::Ref<engine::Entity> pauseOverlay;
  /// The enemies of the wave still alive, written with `enemyCountFormat` ("남은 적 {0}").
  engine::Ref<engine::Text> enemyCountText;
  std::string enemyCountFormat = "{0}";

  void DeclareFields(engine::FieldList& f) override;

  /// The next speed (1, 2, 3, then 1), kept and applied at once.
  void CycleBattleSpeed();
  void PauseBattle();
  void ResumeBattle();
  SCRAPLINE_UI_ACTIONS(BattleControls, CycleBattleSpeed, PauseBattle, ResumeBattle)

 protected:
  /// Follows the battle each frame: controls shown while one runs, the overlay while paused,
  /// the labels rewritten when their value changed.
  void OnFrame() override;

 private:
  void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text);

  int shown_ = -1;  // -1 before the first frame, else 0 or 1
  // The numbers the labels show, so that a label is formatted only when its number changes.
  int32_t shownSpeed_ = -1;
  int32_t shownCount_ = -1;
};

}  // namespace game
