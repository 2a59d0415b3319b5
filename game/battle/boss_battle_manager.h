#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "game/battle/battle_manager.h"

namespace game {

/// The controller of one boss fight. The boss and its companions (the templates in
/// `enemies`) come once; killing all of them wins gems and coins, marks the boss beaten for
/// good and starts the cooldown of its button. Losing every turret, or quitting, wins
/// nothing and changes no stored value.
class BossBattleManager : public BattleManager {
  SCRAPLINE_COMPONENT(BossBattleManager)

 public:
  /// The boss fights there are, one controller template and one button each.
  static constexpr int32_t BOSS_COUNT = 6;

  // Editor-set.
  int32_t bossIndex = 0;            ///< 0..5: which boss, the same as its template and button
  bool hasDefaultLocation = false;  ///< enemies start where their templates stand
  int32_t gemReward = 0;            ///< gems paid for every win
  int32_t coinReward = 0;           ///< coins paid for every win

  // Runtime state.
  bool success = false;  ///< every enemy of the fight is dead
  /// The enemies made for this fight; they are destroyed when it ends.
  std::vector<engine::Ref<engine::Entity>> fightEnemies;

  void DeclareFields(engine::FieldList& f) override;

  /// No stage counter; the stage bar reads "BOSS".
  void SetStage() override;
  /// Makes every enemy of the fight once, then wins in the first frame in which none is
  /// left alive.
  engine::Sequence StartBattle() override;
  BattleEnd ReportedEnd(BattleEnd end) const override;
  /// The shared end, then the result: on a win the rewards (capped at the currency ceiling),
  /// the completion key (stored and flushed only the first time) and the button's cooldown.
  void GameOver() override;

 protected:
  ScreenMusic Music() const override { return ScreenMusic::BossBattle; }

 public:
  /// The gems a win pays: `gemReward` (10 × boss index + 20 in the game's data).
  int32_t GetGemReward() const { return gemReward; }
  /// The coins a win pays: `coinReward` (200000 × boss index + 200000 in the game's data).
  int32_t GetCoinReward() const { return coinReward; }

 private:
  // Makes the enemy of template `index` of `enemies`; false when the template is missing.
  bool SpawnFightEnemy(size_t index, std::vector<char>& taken);
  void GrantRewards();

  double fightStart_ = 0;  // game clock when the enemies came
};

}  // namespace game
