#pragma once

#include "engine/core/object/ref.h"
#include "engine/core/time/sequence.h"
#include "engine/render/particle_effect.h"
#include "game/skill/skill.h"

namespace game {

class Enemy;

/// Drags every enemy within its radius that can be pulled to where it landed, for `time`
/// seconds each. Enemies that cannot be pulled keep walking and attacking.
class SkillPull : public Skill {
  SCRAPLINE_COMPONENT(SkillPull)

 public:
  float pullRadius = 0.0f;  ///< the pull level's Value / 10
  // Editor-set.
  float accuracy = 0.0f;  ///< destinations scatter by up to this in x and in z
  float speed = 0.0f;     ///< share of the way left covered per second (at most all per frame)
  float time = 0.0f;      ///< seconds each enemy is pulled
  /// Its object starts inactive. It must play at least `time` seconds: the pulls end with the
  /// skill, which goes once the effect has stopped.
  engine::Ref<engine::ParticleEffect> pull;

  void DeclareFields(engine::FieldList& f) override;
  void UpdateValue() override;
  void Activate() override;
  void Pull();
  /// Moves `enemy` toward a point by the landing point for `time` seconds, then lets it look
  /// for a turret again.
  engine::Sequence PullEnemy(engine::Ref<Enemy> enemy);

 protected:
  bool IsEffectOver() const override;
};

}  // namespace game
