#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "game/battle/battle_manager.h"

namespace game {

class NonTargetEnemy;

/// The time battle: one runner that cannot die crosses from `spawnPoint` to a finish marker
/// while the turrets shoot at it. The battle ends in the frame after the runner came within
/// 0.1 of the marker, or when the player quits; broken turrets do not end it. Every point of
/// damage pays coins (0.4 a point in the game's data), and the damage may set a new record.
class TimeBattleManager : public BattleManager {
  SCRAPLINE_COMPONENT(TimeBattleManager)

 public:
  /// The battle is over once the runner is closer than this to the finish marker.
  static constexpr float FINISH_DISTANCE = 0.1f;
  // Editor-set, after the inherited `enemies` (whose first entry is the runner).
  /// The finish marker, tagged "Finish"; made at the template's own place.
  engine::TemplateRef destinationPrefab;
  /// Where the runner starts.
  glm::vec3 spawnPoint{0.0f};
  /// Coins paid per point of damage, in 32-bit floats.
  float coinPerDamage = 0.0f;

  // Runtime state.
  engine::Ref<engine::Entity> destination;
  engine::Ref<NonTargetEnemy> enemy;

  void DeclareFields(engine::FieldList& f) override;

  /// The finish marker and the full "TIME" bar.
  void SetStage() override;
  /// Each frame: the bar follows the runner; the battle ends once it is within 0.1.
  engine::Sequence CheckGameOver() override;
  /// Makes the runner at `spawnPoint`.
  engine::Sequence StartBattle() override;
  /// Removes the marker, pays the damage, shows the result, then the shared end. Runs once.
  void GameOver() override;

 protected:
  ScreenMusic Music() const override { return ScreenMusic::TimeBattle; }
  SoundCue FinishedCue() const override { return SoundCue::TimeFinish; }

 public:
  /// The coins a total damage pays: `coinPerDamage` per point in 32-bit floats, truncated, at
  /// most 2147483647 and never below 0.
  static int32_t RewardCoins(int64_t totalDamage, float coinPerDamage);
};

}  // namespace game
