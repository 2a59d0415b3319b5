/*
 * Sends one runner towards a marker and pays coins for the damage it took. SetStage makes the
 * marker and StartBattle the runner; CheckGameOver looks both up every frame, raises `isGameOver`
 * on arrival and calls GameOver a frame later. While either is absent no distance is measured and
 * no arrival can end the battle.
 */
#include "game/battle/time_battle_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "game/core/currency.h"
#include "game/core/main_screen.h"
#include "game/enemy/non_target_enemy.h"

namespace game {

namespace {

MainScreen* Screen() {
  return MainScreen::Current();
}

}  // namespace

void TimeBattleManager::DeclareFields(engine::FieldList& f) {
  DeclareSharedFields(f);
  f.Field("destinationPrefab", destinationPrefab);
  f.Field("spawnPoint", spawnPoint);
  f.Field("coinPerDamage", coinPerDamage).Range(0, 1000);
}

int32_t TimeBattleManager::RewardCoins(int64_t totalDamage, float coinPerDamage) {
  // The float product is truncated at the end: 1001 damage at 0.4 gives 400.4, so 400 coins.
  // Totals above 16777216 may already be rounded by the conversion to float.
  const float coins = static_cast<float>(totalDamage) * coinPerDamage;
  // Limited before the conversion, which would be undefined past the 64-bit range; the same
  // as truncating first and limiting after.
  if (!(coins > 0.0f)) {
    // Written as a negated comparison so that NaN lands here too, along with zero and negative
    // products.
    return 0;
  }
  // 2147483647 has no exact 32-bit float, so the test uses the next power of two, the first value
  // that no longer fits.
  if (coins >= 2147483648.0f) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(coins);
}

void TimeBattleManager::SetStage() {
  stageKey.clear();
  if (const engine::Entity* marker = destinationPrefab.Get()) {
    destination = GetWorld().Instantiate(*marker, nullptr);
  } else {
    engine::LogError("the time battle has no finish marker template; it ends only by a quit");
  }
  if (MainScreen* screen = Screen()) {
    screen->ShowStageText();
    screen->UpdateTimeStageText(1.0f, 1.0f);
  }
}

engine::Sequence TimeBattleManager::StartBattle() {
  const engine::Entity* runner = enemies.empty() ? nullptr : enemies.front().Get();
  if (!runner) {
    engine::LogError("the time battle has no runner template; it ends only by a quit");
    co_return;
  }
  engine::Entity* made = GetWorld().Instantiate(*runner, spawnPoint, glm::quat(1, 0, 0, 0));
  enemy = made ? made->GetComponent<NonTargetEnemy>() : nullptr;
  if (!enemy) {
    engine::LogError("the time battle's runner template '" + enemies.front().name +
                     "' has no NonTargetEnemy; it ends only by a quit");
  }
  co_await engine::WaitFrame{};
}

engine::Sequence TimeBattleManager::CheckGameOver() {
  while (true) {
    // Tested before the flag is recomputed below, so a value set between two frames ends the
    // battle instead of being overwritten.
    if (isGameOver) {
      GameOver();
      co_return;
    }
    const NonTargetEnemy* runner = enemy.Get();
    const engine::Entity* marker = destination.Get();
    if (runner && marker) {
      const glm::vec3 goal = marker->GetTransform().Position();
      const float current = glm::distance(runner->GetTransform().Position(), goal);
      // The full length of the run, against which the rest is shown: from 0 to a marker 10 away, a
      // runner at 4 gives total 10 and current 6.
      const float total = glm::distance(spawnPoint, goal);
      if (MainScreen* screen = Screen()) {
        screen->UpdateTimeStageText(total, current);
      }
      // A runner that stopped at exactly 0.1 has arrived too; it would otherwise stand there
      // with the battle never ending.
      isGameOver = current < FINISH_DISTANCE || runner->arrived;
    } else {
      isGameOver = false;
    }
    co_await engine::WaitFrame{};
  }
}

void TimeBattleManager::GameOver() {
  if (HasEnded()) {
    return;
  }
  GetWorld().Destroy(destination.Get());
  // Read while the runner still exists; without one the damage is 0 and so is the payout.
  const int64_t totalDamage = enemy ? enemy->TotalDamage() : 0;
  const int32_t coin = RewardCoins(totalDamage, coinPerDamage);
  Credit(Currency::Coin, coin);
  engine::LogInfo("time battle over: damage " + std::to_string(totalDamage) + ", coins " +
                  std::to_string(coin));
  if (MainScreen* screen = Screen()) {
    screen->UpdateCoinText();
    screen->ShowTimeResultPopup(totalDamage, coin);
  }
  // Fetched before the shared end, so the removal afterwards does not depend on `enemy` still
  // resolving.
  engine::Entity* runner = enemy ? &enemy->GetEntity() : nullptr;
  BattleManager::GameOver();
  // The runner is no pooled enemy: it leaves with its battle instead of idling in the scene.
  GetWorld().Destroy(runner);
}

}  // namespace game
