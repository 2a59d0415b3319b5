#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "engine/core/time/sequence.h"
#include "game/battle/wave_rules.h"
#include "game/core/battle_report.h"
#include "game/core/running_battle.h"
#include "game/sound/sound_manager.h"

namespace game {

class Turret;

/// The controller of a normal battle, and the base of the boss and time battle controllers.
/// Made by the game manager when a battle starts and destroyed when it stops. Waves of
/// enemies come from the spawn points tagged "Respawn"; every cleared wave advances the
/// stored stage; the battle ends when every turret is broken or the player quits.
class BattleManager : public engine::Component, public RunningBattle {
  SCRAPLINE_COMPONENT(BattleManager)

 public:
  /// Seconds between the end of one wave and the start of the next.
  static constexpr float DELAY_TIME = 1.5f;

  /// The controller of the running battle, set when the controller is created.
  static inline engine::Ref<BattleManager> instance;

  void DiscountSkipPrice(int32_t gems) override;
  void Dismiss() override;

  // Editor-set.
  /// The enemy kinds, in the order of the enemy manager's pools. The normal battle uses only
  /// how many there are; later kinds come in at higher stages.
  std::vector<engine::TemplateRef> enemies;
  /// The numbers of the normal battle's waves (unused by the boss and time battles).
  WaveRules waves;

  // Runtime state.
  std::vector<engine::Ref<engine::Entity>> enemySpawnPoints;  ///< tagged "Respawn"
  std::vector<engine::Ref<Turret>> playerTurrets;             ///< tagged "Player"
  std::string stageKey;  ///< store key of the stage counter; empty outside normal battles
  /// Enemies of the current wave still alive; every dying enemy lowers it by one.
  int32_t currentEnemyCount = 0;
  /// The battle is over (every turret broken, or it was ended); once set, the battle ends.
  bool isGameOver = false;

  // What the battle achieved so far, for its report.
  int32_t kills = 0;          ///< enemies that died in this battle
  int32_t stagesCleared = 0;  ///< stage advances
  int64_t startCoins = 0;     ///< the balances when the battle began
  int64_t startGems = 0;
  double startTime = 0.0;  ///< game clock when the battle began

  void DeclareFields(engine::FieldList& f) override;

  // Overridable, in this order, by the boss and time controllers.
  /// Prepares the stage display and `stageKey`.
  virtual void SetStage();
  /// The game-over watch: one step per frame; ends the battle the frame after every turret
  /// broke.
  virtual engine::Sequence CheckGameOver();
  /// The waves: spawn, wait for the wave to be cleared, advance, pause, again.
  virtual engine::Sequence StartBattle();
  /// Advances the stored stage (wrapping after the last with a level-up); nothing once the
  /// battle is over.
  virtual void MoveNextStage();
  /// Ends the battle: end panel, main layout, enemies back to their pools, turrets repaired
  /// and resting, controller destroyed. Runs once; a second call does nothing.
  virtual void GameOver();

  /// Takes every turret tagged "Player" into `playerTurrets` and lets it attack.
  void SetPlayerTurrets();
  /// Places a free enemy of kind `index` at spawn point `point` with a fresh health and
  /// damage and activates it. False (nothing spawned) when no enemy of that kind is free
  /// or there is no such spawn point.
  bool SpawnEnemy(int index, int point);
  int GetRandomEnemyIndex();
  int GetRandomEnemyCount();
  int GetRandomHealth();
  int GetRandomDamage();

  using DrawRange = WaveRules::DrawRange;
  void EnemyDestroyed() { currentEnemyCount -= 1; }

  /// How the report names an end found by the shared handling; a boss fight tells its win
  /// and its loss apart.
  virtual BattleEnd ReportedEnd(BattleEnd end) const { return end; }

  /// Whether the shared game-over handling has run.
  bool HasEnded() const { return ended_; }

  /// Writes one diagnostic line of `report`, with the game clock, for balancing runs.
  void LogReport(const BattleReport& report) const;
  /// The report of the battle as it stands, ended as `end`.
  BattleReport MakeReport(BattleEnd end) const;
  /// The last report made by the shared game-over handling (for the end panel and tests).
  static inline BattleReport lastReport;

 protected:
  void OnCreate() override;
  void OnFirstRun() override;
  void OnDestroy() override;

  /// The fields every battle controller has; the normal battle adds its wave numbers.
  void DeclareSharedFields(engine::FieldList& f);
  /// The music played while this kind of battle runs.
  virtual ScreenMusic Music() const { return ScreenMusic::NormalBattle; }
  /// The cue of a battle that ran to its own end.
  virtual SoundCue FinishedCue() const { return SoundCue::BattleWon; }

  /// The stored stage under `stageKey`, and the stored player level.
  int32_t StoredStage() const;
  static int32_t StoredLevel();

 private:
  bool ended_ = false;
};

}  // namespace game
