/*
 * Runs a battle from its first frame to its final report. Two sequences work side by side:
 * StartBattle spawns waves and advances the stored stage, while CheckGameOver watches the turrets,
 * and they meet only through isGameOver. OnFirstRun has to prepare the turret list, stage key and
 * spawn points before starting them. GameOver closes the battle once, building the report from the
 * change in the store since the start and only then resetting the turrets.
 */
#include "game/battle/battle_manager.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>

#include "engine/core/scene/world.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/limits.h"
#include "game/core/main_screen.h"
#include "game/enemy/enemy.h"
#include "game/enemy/enemy_manager.h"
#include "game/turret/turret.h"

namespace game {

namespace {

MainScreen* Screen() {
  return MainScreen::Current();
}

// Stays at the largest int32_t, since adding 1 there would be signed overflow.
int32_t SaturatingIncrement(int32_t value) {
  return value == std::numeric_limits<int32_t>::max() ? value : value + 1;
}

}  // namespace

void BattleManager::DeclareSharedFields(engine::FieldList& f) {
  f.Field("enemies", enemies);
}

void BattleManager::DeclareFields(engine::FieldList& f) {
  DeclareSharedFields(f);
  waves.DeclareFields(f);
}

void BattleManager::OnCreate() {
  instance = this;
  ClaimCurrent(*this);
}

void BattleManager::OnDestroy() {
  Dismiss();
}

// Lowers the baseline so that gems paid for a skip don't count as a loss in the report. Starting
// at 100 and paying 10 leaves 90 in the store and 90 here, so MakeReport gives 0.
void BattleManager::DiscountSkipPrice(int32_t gems) {
  startGems -= gems;
}

void BattleManager::Dismiss() {
  // Clears the shared pointer only while it still names this manager, so a later one that took it
  // over in OnCreate keeps it.
  if (instance.Get() == this) {
    instance.Reset();
  }
  ReleaseCurrent();
}

void BattleManager::OnFirstRun() {
  const engine::Store& store = engine::Store::Current();
  // Baselines for MakeReport, which reports coins, gems and time as differences from these values.
  startCoins = store.GetInt(Constant::PlayerCoinData);
  startGems = store.GetInt(Constant::PlayerGemData);
  startTime = GetWorld().Time().NowPrecise();
  SetPlayerTurrets();
  SetStage();
  enemySpawnPoints.clear();
  for (engine::Entity* point : GetWorld().FindWithTag("Respawn")) {
    enemySpawnPoints.emplace_back(point);
  }
  PlayScreenMusic(Music());
  StartSequence(CheckGameOver());
  StartSequence(StartBattle());
}

// Rebuilds the list of turrets that decide the battle. Entities tagged Player without a Turret are
// left out, and damageDealt restarts at zero so the report covers this battle alone.
void BattleManager::SetPlayerTurrets() {
  playerTurrets.clear();
  for (engine::Entity* e : GetWorld().FindWithTag("Player")) {
    Turret* turret = e->GetComponent<Turret>();
    if (!turret) {
      continue;
    }
    turret->UnRest();
    turret->damageDealt = 0;
    playerTurrets.emplace_back(turret);
  }
}

void BattleManager::SetStage() {
  // StoredStage and MoveNextStage read and write the store through this key, so it must be set
  // before StartBattle draws a wave.
  stageKey = std::string(Constant::NormalStageData);
  if (MainScreen* screen = Screen()) {
    screen->ShowStageText();
    screen->UpdateNormalStageText();
    screen->ShowSkipButton();
  }
}

// Looks at the turrets once per frame. The flag set in one pass is acted on in the next, a frame
// later. With no turrets all_of is true, so the battle ends right away and GameOver reports
// NoTurret.
engine::Sequence BattleManager::CheckGameOver() {
  while (true) {
    if (isGameOver) {
      GameOver();
      co_return;
    }
    // A turret destroyed outside the battle counts as broken: it can fight no more.
    isGameOver = std::all_of(playerTurrets.begin(), playerTurrets.end(),
                             [](const engine::Ref<Turret>& t) { return !t || t->IsBroke(); });
    co_await engine::WaitFrame{};
  }
}

engine::Sequence BattleManager::StartBattle() {
  engine::Random& random = GetWorld().Random();
  // Kept from wave to wave, so that a wave allocates nothing once the first has run.
  std::vector<char> taken;
  std::vector<int> free;
  while (true) {
    if (isGameOver) {
      co_return;
    }
    taken.assign(enemySpawnPoints.size(), 0);
    currentEnemyCount = GetRandomEnemyCount();
    // The loop needs its own copy of the size, because currentEnemyCount drops inside it whenever
    // a spawn fails.
    const int32_t wave = currentEnemyCount;
    for (int32_t i = 0; i < wave; ++i) {
      free.clear();
      for (size_t p = 0; p < taken.size(); ++p) {
        if (!taken[p]) {
          free.push_back(static_cast<int>(p));
        }
      }
      // The wave waits only for enemies that really came: one that has no spawn point or no
      // free copy of its kind is taken off the count, so the wave can still be cleared.
      if (free.empty()) {
        currentEnemyCount -= 1;
        continue;
      }
      // Draws among the free points only, so no two enemies of a wave share one. With five points
      // and 1 and 3 taken, free holds 0, 2, 4, and a draw of 1 picks point 2.
      const int point = free[static_cast<size_t>(random.Range(0, static_cast<int>(free.size())))];
      taken[static_cast<size_t>(point)] = 1;
      if (!SpawnEnemy(GetRandomEnemyIndex(), point)) {
        currentEnemyCount -= 1;
      }
    }
    // Nothing in this loop lowers the count; it must be brought down from outside as enemies fall.
    // A game over also ends the wait, and MoveNextStage then leaves the stage alone.
    while (!isGameOver && currentEnemyCount > 0) {
      co_await engine::WaitFrame{};
    }
    MoveNextStage();
    co_await engine::WaitSeconds{DELAY_TIME};
  }
}

// Places a pooled enemy at a spawn point and switches it on. Returns false, with nothing
// activated, when the manager, the point or a free enemy is lacking; the caller then takes it off
// the wave's count.
bool BattleManager::SpawnEnemy(int index, int point) {
  EnemyManager* manager = EnemyManager::instance.Get();
  if (!manager || point < 0 || static_cast<size_t>(point) >= enemySpawnPoints.size()) {
    return false;
  }
  engine::Entity* spawnPoint = enemySpawnPoints[static_cast<size_t>(point)].Get();
  Enemy* enemy = manager->GetEnemy(index);
  if (!spawnPoint || !enemy) {
    return false;
  }
  enemy->GetTransform().SetPosition(spawnPoint->GetTransform().Position());
  // Position, health and damage are set while still preparing the enemy, so whatever runs on
  // activation already sees this wave's values.
  enemy->health = GetRandomHealth();
  enemy->damage = GetRandomDamage();
  enemy->GetEntity().SetActive(true);
  return true;
}

int32_t BattleManager::StoredStage() const {
  return engine::Store::Current().GetInt(stageKey);
}

int32_t BattleManager::StoredLevel() {
  return engine::Store::Current().GetInt(Constant::PlayerLevelData);
}

int BattleManager::GetRandomHealth() {
  const DrawRange range = waves.HealthRange(StoredStage(), StoredLevel());
  return GetWorld().Random().Range(range.low, range.high);
}

int BattleManager::GetRandomDamage() {
  const DrawRange range = waves.DamageRange(StoredLevel());
  return GetWorld().Random().Range(range.low, range.high);
}

int BattleManager::GetRandomEnemyIndex() {
  const DrawRange range = waves.EnemyIndexRange(StoredStage(), static_cast<int>(enemies.size()));
  return GetWorld().Random().Range(range.low, range.high);
}

int BattleManager::GetRandomEnemyCount() {
  const DrawRange range = waves.EnemyCountRange(StoredStage());
  return GetWorld().Random().Range(range.low, range.high);
}

// Advances the stored stage after a wave. Reaching MAX_STAGE wraps to MIN_STAGE and raises the
// player level, so MAX_STAGE itself is never stored here.
void BattleManager::MoveNextStage() {
  if (isGameOver) {
    return;
  }
  engine::Store& store = engine::Store::Current();
  // Widened to 64 bits so that adding 1 can't overflow, whatever the store holds.
  int64_t next = int64_t{store.GetInt(stageKey)} + 1;
  if (next >= MAX_STAGE) {
    next = MIN_STAGE;
    store.SetInt(Constant::PlayerLevelData,
                 SaturatingIncrement(store.GetInt(Constant::PlayerLevelData)));
    if (MainScreen* screen = Screen()) {
      screen->UpdatePlayerLevelText();
      screen->ShowLevelUpPopup();
    }
  }
  store.SetInt(stageKey, static_cast<int32_t>(next));
  ++stagesCleared;
  if (MainScreen* screen = Screen()) {
    screen->UpgradeNormalStageText();
    screen->ShowSkipButton();
  }
}

void BattleManager::GameOver() {
  // A second call does nothing. This matters when the player quits: the flag set below makes the
  // watch call GameOver again on its next pass.
  if (ended_) {
    return;
  }
  ended_ = true;
  // The watch sets the flag when every turret broke (or the runner arrived); clear, the
  // player quit.
  BattleEnd end = BattleEnd::Quit;
  // Tested first, because all_of over an empty list is true and would report a loss.
  if (playerTurrets.empty()) {
    end = BattleEnd::NoTurret;
  } else if (isGameOver) {
    const bool allBroke =
        std::all_of(playerTurrets.begin(), playerTurrets.end(),
                    [](const engine::Ref<Turret>& t) { return !t || t->IsBroke(); });
    end = allBroke ? BattleEnd::Lost : BattleEnd::Finished;
  }
  const BattleEnd reported = ReportedEnd(end);
  // Taken before the turrets are reset further down, and kept in lastReport for the log and the
  // end panel.
  lastReport = MakeReport(reported);
  LogReport(lastReport);
  if (reported == BattleEnd::Lost || reported == BattleEnd::BossLost) {
    PlaySoundCue(SoundCue::BattleLost);
  } else if (reported == BattleEnd::Finished) {
    PlaySoundCue(FinishedCue());
  } else if (reported == BattleEnd::BossWon) {
    PlaySoundCue(SoundCue::BattleWon);
  }
  PlayScreenMusic(ScreenMusic::Main);
  // Also when the player quits: no stage advance and no further wave after this point.
  isGameOver = true;

  if (MainScreen* screen = Screen()) {
    screen->ShowBattleEndPanel();
    screen->ShowBattleEndReport(!playerTurrets.empty(), lastReport);
    screen->ReadyToMain();
    screen->UpdateMainStageText();
  }

  for (engine::Entity* e : GetWorld().FindWithTag("Enemy")) {
    e->SetActive(false);
  }

  // Returns the surviving turrets to rest. UnBroke clears the state that IsBroke reads, so this
  // has to follow the choice of the battle's end above.
  for (const engine::Ref<Turret>& ref : playerTurrets) {
    Turret* turret = ref.Get();
    if (!turret) {
      continue;
    }
    turret->PowerdownWeapons();
    turret->StopAttack();
    turret->isResting = true;
    turret->UnBroke();
  }

  if (GameManager* manager = GameManager::instance.Get()) {
    manager->StopBattle();
  }
}

void BattleManager::LogReport(const BattleReport& report) const {
  // Indexed by the numeric value of BattleEnd, so the order must match that enum. A value past the
  // table prints as "?".
  static constexpr const char* ENDS[] = {"lost",     "quit",     "no turret",
                                         "finished", "boss won", "boss lost"};
  const auto index = static_cast<size_t>(report.end);
  // snprintf cuts a longer line to fit and still terminates it.
  char line[160];
  std::snprintf(line, sizeof line,
                "battle over (%s) at %.1f s of game time, after %.1f s: %d stages, %d kills, "
                "%lld coins, %zu turrets",
                index < std::size(ENDS) ? ENDS[index] : "?", GetWorld().Time().NowPrecise(),
                report.seconds, report.stagesCleared, report.kills,
                static_cast<long long>(report.coins), report.turrets.size());
  engine::LogInfo(line);
}

BattleReport BattleManager::MakeReport(BattleEnd end) const {
  const engine::Store& store = engine::Store::Current();
  BattleReport report;
  report.end = end;
  report.stagesCleared = stagesCleared;
  // Can be negative when more was spent than earned during the battle.
  report.coins = store.GetInt(Constant::PlayerCoinData) - startCoins;
  report.gems = store.GetInt(Constant::PlayerGemData) - startGems;
  report.kills = kills;
  report.seconds = GetWorld().Time().NowPrecise() - startTime;
  for (const engine::Ref<Turret>& ref : playerTurrets) {
    // Turrets destroyed since the start are skipped, so the report may list fewer than the battle
    // began with.
    if (const Turret* turret = ref.Get()) {
      report.turrets.push_back({turret->number, turret->isLegend, turret->damageDealt});
    }
  }
  return report;
}

}  // namespace game
