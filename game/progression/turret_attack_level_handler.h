#pragma once

#include <cstdint>
#include <string>

#include "game/progression/level_handler.h"

namespace game {

/// The attack upgrade of one turret kind; trunc(Value) is the kind's base damage.
class TurretAttackLevelHandler : public LevelHandler {
  SCRAPLINE_COMPONENT(TurretAttackLevelHandler)

 public:
  void DeclareFields(engine::FieldList& f) override;

  int32_t TurretNumber() const { return turretNumber; }
  bool IsLegend() const { return isLegend; }

  /// The base row update, then the info label shows the kind's attack per second: the sum
  /// over the template's weapons of trunc(Value) × damageMultiplier ÷ attackFrequency.
  void ShowRow() override;
  /// That sum for the current level (0 without a template or weapons).
  float AttackPerSecond() const;
  /// The same for an attack value.
  float AttackPerSecondAt(float value) const;
  /// The attack per second now and after the next level, in the unit of the info label.
  std::string NextValueText() const override;

 private:
  // Editor-set.
  int32_t turretNumber = 0;
  bool isLegend = false;
};

}  // namespace game
