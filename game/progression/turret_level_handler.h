#pragma once

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/control.h"
#include "game/progression/level_handler.h"
#include "game/progression/turret_attack_level_handler.h"
#include "game/progression/turret_count_level_handler.h"

namespace game {

/// The upgrade row of one turret kind: how many of it may be bought, its attack and its
/// range. The turret manager keeps one per kind; turrets read their attack and range here.
class TurretLevelHandler : public engine::Component {
  SCRAPLINE_COMPONENT(TurretLevelHandler)

 public:
  // Editor-set.
  engine::Ref<TurretCountLevelHandler> countLevelHandler;
  engine::Ref<TurretAttackLevelHandler> attackLevelHandler;  ///< trunc(Value): base damage
  engine::Ref<LevelHandler> rangeLevelHandler;               ///< Value: base range

  void DeclareFields(engine::FieldList& f) override;

  /// Gives every placed turret its damage from the current levels again.
  void UpdateTurretsAttack();
  /// Gives every placed turret its range from the current levels again.
  void UpdateTurretsRange();

 protected:
  /// Binds the buttons, in this order: create to the count purchase; attack to the attack
  /// purchase, then UpdateTurretsAttack; range to the range purchase, then UpdateTurretsRange.
  void OnFirstRun() override;

 private:
  // Editor-set.
  engine::Ref<engine::Button> createButton;
  engine::Ref<engine::Button> attackButton;
  engine::Ref<engine::Button> rangeButton;
};

}  // namespace game
