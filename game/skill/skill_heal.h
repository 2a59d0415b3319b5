#pragma once

#include "engine/core/object/ref.h"
#include "engine/render/particle_effect.h"
#include "game/skill/skill.h"

namespace game {

/// Gives every turret within its range back half of its maximum health, up to the maximum.
class SkillHeal : public Skill {
  SCRAPLINE_COMPONENT(SkillHeal)

 public:
  float rangeRadius = 0.0f;  ///< the heal level's Value / 10
  // Editor-set.
  engine::Ref<engine::ParticleEffect> instantHeal;  ///< its object starts inactive

  void DeclareFields(engine::FieldList& f) override;
  void UpdateValue() override;
  void Activate() override;
  void Heal();

 protected:
  bool IsEffectOver() const override;
};

}  // namespace game
