#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/layer_set.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "game/core/limits.h"

namespace game {

/// The one object that lives for the whole run: start-up defaults, the game-wide constants,
/// the battle flag and the starts and stop of the three battles, the paid skip, the free gems
/// and the timed metal speed-up. A second one arriving with a reloaded scene destroys its own
/// object when it is created.
class GameManager : public engine::Component {
  SCRAPLINE_COMPONENT(GameManager)

 public:
  static constexpr int32_t MIN_STAGE = ::game::MIN_STAGE;
  static constexpr int32_t MAX_STAGE = ::game::MAX_STAGE;
  static constexpr int32_t MAX_ITEM_COUNT = ::game::MAX_ITEM_COUNT;
  static constexpr int32_t TOTAL_TUTORIAL_STAGE = ::game::TOTAL_TUTORIAL_STAGE;
  /// Gems the skip of the normal stages costs, and the stage it jumps to.
  static constexpr int32_t SKIP_PRICE = 1000;
  static constexpr int32_t SKIP_STAGE = MAX_STAGE / 2;
  /// Gems one press of the free-gem button grants.
  static constexpr int32_t FREE_GEM_AMOUNT = 10;
  /// Game seconds a metal speed-up lasts.
  static constexpr float METAL_SPEED_UP_SECONDS = 300.0f;

  /// The surviving game manager.
  static inline engine::Ref<GameManager> instance;
  /// The current tutorial step; not stored, every program start begins at 0.
  static inline int32_t TutorialStage = 0;

  // Editor-set.
  engine::LayerSet turretLayer = 0;  ///< turrets and metal creators
  engine::LayerSet enemyLayer = 0;   ///< enemies
  engine::LayerSet groundLayer = 0;  ///< the ground area
  engine::TemplateRef normalBattleManagerPrefab;
  std::vector<engine::TemplateRef> bossBattleManagerPrefabs;  ///< by boss index 0..5
  engine::TemplateRef timeBattleManagerPrefab;

  // Runtime state.
  engine::Ref<engine::Entity> currentBattleManager;

  void DeclareFields(engine::FieldList& f) override;

  bool IsOnBattle() const { return isOnBattle; }
  bool IsOnMetalSpeedUp() const { return isOnMetalSpeedUp; }
  /// Seconds until the running metal speed-up ends (the last one, when several run); 0
  /// when none runs.
  float MetalSpeedUpSecondsLeft() const;

  void StartNormalBattle();
  /// `index` 0..5; another index is logged and ignored.
  void StartBossBattle(int32_t index);
  void StartTimeBattle();
  /// Clears the battle flag and destroys the running controller at the end of the frame.
  /// Game time runs at its normal speed again.
  void StopBattle();

  /// The battle speed the player chose (1 to 3), kept in the store. A battle runs its game
  /// time that many times faster: timed calls, sequences, physics and skill cooldowns alike.
  int32_t BattleSpeed() const;
  /// Keeps `speed` (clamped to 1..3) and applies it at once to a running, unpaused battle.
  void SetBattleSpeed(int32_t speed);
  /// Stops game time while a battle runs (nothing happens outside a battle); resuming
  /// goes on exactly where it stopped, at the chosen speed.
  void PauseBattle();
  void ResumeBattle();
  bool IsBattlePaused() const { return isBattlePaused_; }

  /// Pays 1000 gems to jump the normal stage to 446; with fewer gems shows the gem warning
  /// and changes nothing.
  void SkipNormalBattle();
  /// Grants 10 gems (up to the currency ceiling); every press grants again.
  void GetFreeGem();

  /// Starts the metal speed-up on every creator present; it ends 300 seconds later on the
  /// steady clock, so a faster or paused battle does not change when.
  void SpeedUpMetalCreate();
  /// Ends a metal speed-up in whichever screen is active.
  void SpeedDownMetalCreate();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Makes the controller from `prefab`; false (with a log line) when the template is unset.
  bool StartBattle(const engine::TemplateRef& prefab, const char* what);
  // The engine's time scale for the battle state: the speed, 0 while paused, 1 outside.
  void ApplyTimeScale();

  bool isOnBattle = false;
  bool isOnMetalSpeedUp = false;
  /// When the last speed-up ends, on the steady clock its speed-down is timed by.
  double metalSpeedUpEnds_ = 0.0;
  bool isBattlePaused_ = false;
};

}  // namespace game
