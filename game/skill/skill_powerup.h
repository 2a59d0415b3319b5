#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "game/skill/skill.h"

namespace game {

class Turret;

/// Doubles the fire rate of every turret within its range for `powerupDuration` seconds.
class SkillPowerup : public Skill {
  SCRAPLINE_COMPONENT(SkillPowerup)

 public:
  int32_t rangeRadius = 0;              ///< editor-set
  float powerupDuration = 0.0f;         ///< the power-up level's Value, seconds
  engine::Ref<engine::Entity> powerup;  ///< editor-set aura; active while the power-up lasts
  std::vector<engine::Ref<Turret>> powerupTurrets;  ///< powered up by this skill, in order

  void DeclareFields(engine::FieldList& f) override;
  void UpdateValue() override;
  /// Powers up, and powers down `powerupDuration` seconds later.
  void Activate() override;
  void Powerup();
  /// Every turret it powered up fires at its own rate again; the aura goes.
  void Powerdown();

 protected:
  bool IsEffectOver() const override;
};

}  // namespace game
