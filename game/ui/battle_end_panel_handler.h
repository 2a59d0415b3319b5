#pragma once

#include <string>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/text.h"

namespace game {

/// The message line of the battle end panel. A battle fought without a single turret ends as
/// any other, but the panel then tells the player why and where to buy one.
class BattleEndPanelHandler : public engine::Component {
  SCRAPLINE_COMPONENT(BattleEndPanelHandler)

 public:
  // Editor-set.
  engine::Ref<engine::Text> messageText;
  std::string endMessage;       ///< after a battle with turrets
  std::string noTurretMessage;  ///< after a battle that had none

  void DeclareFields(engine::FieldList& f) override;

  void ShowMessage(bool hadTurret);
};

}  // namespace game
