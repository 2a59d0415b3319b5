/*
 * Runs a fight whose enemies are instantiated once and which is won when the count of living ones
 * reaches zero. StartBattle sets that count, spawns, then polls it frame by frame and calls
 * GameOver, whose HasEnded guard lets the ending run once. `success` is set just before that call
 * and decides the reported end, the result popup and whether GrantRewards runs.
 */
#include "game/battle/boss_battle_manager.h"

#include <cstdio>
#include <string>

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/currency.h"
#include "game/core/limits.h"
#include "game/core/main_screen.h"

namespace game {

namespace {

MainScreen* Screen() {
  return MainScreen::Current();
}

}  // namespace

void BossBattleManager::DeclareFields(engine::FieldList& f) {
  DeclareSharedFields(f);
  f.Field("bossIndex", bossIndex);
  f.Field("hasDefaultLocation", hasDefaultLocation);
  f.Field("gemReward", gemReward).Range(0, MAX_ITEM_COUNT);
  f.Field("coinReward", coinReward).Range(0, MAX_ITEM_COUNT);
}

void BossBattleManager::SetStage() {
  stageKey.clear();
  if (MainScreen* screen = Screen()) {
    screen->ShowStageText();
    screen->UpdateBossStageText();
  }
}

engine::Sequence BossBattleManager::StartBattle() {
  // Counts the whole list up front; a failed spawn takes its own share back below, so the count
  // ends up as the number of enemies really made.
  currentEnemyCount = static_cast<int32_t>(enemies.size());
  if (isGameOver) {
    co_return;
  }
  fightStart_ = GetWorld().Time().NowPrecise();
  std::vector<char> taken(enemySpawnPoints.size(), 0);
  for (size_t i = 0; i < enemies.size(); ++i) {
    if (!SpawnFightEnemy(i, taken)) {
      // An enemy that never came cannot be killed: the fight must not wait for it.
      currentEnemyCount -= 1;
    }
  }
  if (!fightEnemies.empty()) {
    PlaySoundCue(SoundCue::BossArrival);
  }
  // An end reached by another path, such as losing the turrets, stops this loop at its next step,
  // before it could claim a win.
  while (!HasEnded()) {
    if (currentEnemyCount <= 0) {
      // Must precede GameOver, which would otherwise show the fail popup and pay nothing.
      success = true;
      PlaySoundCue(SoundCue::BossDefeat);
      GameOver();
      co_return;
    }
    co_await engine::WaitFrame{};
  }
}

// `taken` runs parallel to `enemySpawnPoints` and is shared by all spawns of the fight, so two
// enemies never get the same point.
bool BossBattleManager::SpawnFightEnemy(size_t index, std::vector<char>& taken) {
  const engine::Entity* templ = enemies[index].Get();
  if (!templ) {
    engine::LogError("boss battle " + std::to_string(bossIndex) + ": enemy template " +
                     std::to_string(index) + " ('" + enemies[index].name + "') is missing");
    return false;
  }
  glm::vec3 position = templ->GetTransform().Position();
  if (!hasDefaultLocation) {
    std::vector<size_t> free;
    for (size_t p = 0; p < taken.size(); ++p) {
      if (!taken[p] && enemySpawnPoints[p]) {
        free.push_back(p);
      }
    }
    if (free.empty()) {
      // More enemies than spawn points: the rest start where their templates stand.
      engine::LogWarning("boss battle " + std::to_string(bossIndex) +
                         ": no free spawn point for '" + templ->Name() + "'");
    } else {
      // The pick indexes `free`, not the spawn points: with points 0 to 2 and point 1 taken,
      // `free` is {0, 2} and a pick of 1 means point 2.
      const int pick = GetWorld().Random().Range(0, static_cast<int>(free.size()));
      const size_t point = free[static_cast<size_t>(pick)];
      taken[point] = 1;
      position = enemySpawnPoints[point]->GetTransform().Position();
    }
  }
  engine::Entity* enemy =
      GetWorld().Instantiate(*templ, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!enemy) {
    return false;
  }
  fightEnemies.emplace_back(enemy);
  return true;
}

// A win overrides whatever end is passed in; without one, only Lost is renamed and other ends pass
// through unchanged.
BattleEnd BossBattleManager::ReportedEnd(BattleEnd end) const {
  if (success) {
    return BattleEnd::BossWon;
  }
  return end == BattleEnd::Lost ? BattleEnd::BossLost : end;
}

void BossBattleManager::GameOver() {
  if (HasEnded()) {
    return;
  }
  BattleManager::GameOver();
  // Made for this fight alone; the shared end has only deactivated them.
  for (const engine::Ref<engine::Entity>& enemy : fightEnemies) {
    GetWorld().Destroy(enemy.Get());
  }
  fightEnemies.clear();

  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", GetWorld().Time().NowPrecise() - fightStart_);
  engine::LogInfo("boss battle " + std::to_string(bossIndex) + (success ? " won" : " lost") +
                  " after " + seconds + " s");

  MainScreen* screen = Screen();
  if (!success) {
    if (screen) {
      screen->ShowBossResultFailPopup();
    }
    return;
  }
  // Paid before the gem and coin texts are refreshed, so that the refresh comes after the balances
  // changed.
  GrantRewards();
  if (screen) {
    screen->ShowBossResultSucceedPopup(GetGemReward(), GetCoinReward());
    screen->UpdateBossTimerButton(bossIndex);
    screen->UpdateGemText();
    screen->UpdateCoinText();
  }
}

void BossBattleManager::GrantRewards() {
  engine::Store& store = engine::Store::Current();
  if (bossIndex >= 0) {
    const std::string key = Constant::Indexed(Constant::BossCompleteData, bossIndex);
    if (store.GetInt(key) != 1) {
      store.SetInt(key, 1);
      // The one explicit flush of the game: a first win is never lost to a crash.
      store.Flush();
    }
  } else {
    engine::LogError("boss battle with index " + std::to_string(bossIndex) +
                     ": the win is not recorded");
  }
  // Outside the first-win check, so repeated wins pay again: by the game's data boss 2 gives 40
  // gems and 600000 coins each time.
  Credit(store, Currency::Gem, GetGemReward());
  Credit(store, Currency::Coin, GetCoinReward());
}

}  // namespace game
