#pragma once

#include <cstdint>

#include "engine/core/object/ref.h"
#include "engine/render/particle_effect.h"
#include "game/skill/skill.h"

namespace game {

/// Damages every enemy within its blast where it lands.
class SkillBomb : public Skill {
  SCRAPLINE_COMPONENT(SkillBomb)

 public:
  int32_t damage = 0;  ///< from the bomb level's Value, truncated
  // Editor-set.
  float explosionRadius = 0.0f;
  engine::Ref<engine::ParticleEffect> explosion;  ///< its object starts inactive

  void DeclareFields(engine::FieldList& f) override;
  void UpdateValue() override;
  void Activate() override;
  /// `damage` to the enemy of every collider within `explosionRadius` on the enemy layer.
  void Explode();

 protected:
  bool IsEffectOver() const override;
};

}  // namespace game
