/*
 * Runs the game-wide state that outlives a scene: whether a battle is on, how fast game time
 * passes, and the timed metal speed-up. The three start methods share StartBattle, which raises
 * the battle flag, sets the time scale and creates the controller; only after it succeeds is the
 * screen switched, if there is one. A change of battle flag, pause flag or speed must be followed
 * by ApplyTimeScale, which derives the scale from them.
 */
#include "game/core/game_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/battle_speed.h"
#include "game/core/constant.h"
#include "game/core/currency.h"
#include "game/core/main_screen.h"
#include "game/core/metal_speed.h"
#include "game/core/running_battle.h"
#include "game/core/scene_loader.h"
#include "game/core/startup_defaults.h"

namespace game {

namespace {
constexpr std::string_view CREATOR_TAG = "Creator";
}  // namespace

void GameManager::DeclareFields(engine::FieldList& f) {
  f.Field("turretLayer", turretLayer);
  f.Field("enemyLayer", enemyLayer);
  f.Field("groundLayer", groundLayer);
  f.Field("normalBattleManagerPrefab", normalBattleManagerPrefab);
  f.Field("bossBattleManagerPrefabs", bossBattleManagerPrefabs);
  f.Field("timeBattleManagerPrefab", timeBattleManagerPrefab);
}

void GameManager::OnCreate() {
  // Returning here keeps a duplicate from replacing the handle, registering its world or running
  // the startup defaults again; the survivor has done all that.
  if (instance && instance.Get() != this) {
    // The first game manager stays in charge; this one came with a reloaded scene.
    GetWorld().Destroy(&GetEntity());
    return;
  }
  instance = this;
  GetWorld().KeepAcrossSceneLoads(&GetEntity());
  GetWorld().Time().SetTargetFrameRate(60);
  SceneLoader::SetGameWorld(&GetWorld());
  ApplyStartupDefaults(engine::Store::Current());
}

void GameManager::OnDestroy() {
  // A duplicate is torn down through here too, and must not clear the handle or the world that
  // belong to the survivor.
  if (instance.Get() == this) {
    instance.Reset();
    if (SceneLoader::GameWorld() == &GetWorld()) {
      SceneLoader::SetGameWorld(nullptr);
    }
  }
}

bool GameManager::StartBattle(const engine::TemplateRef& prefab, const char* what) {
  const engine::Entity* templ = prefab.Get();
  if (!templ) {
    engine::LogError(std::string("no template for the ") + what + " battle controller (" +
                     (prefab.name.empty() ? std::string("unset") : "'" + prefab.name + "'") +
                     "); the battle does not start");
    return false;
  }
  if (isOnBattle) {
    // The screens offer one battle at a time; a second start would orphan the running one.
    engine::LogWarning(std::string("a battle is running; the ") + what + " battle does not start");
    return false;
  }
  // The flag is set before ApplyTimeScale, which reads it, and before Instantiate, so code that
  // runs while the controller is made already finds the battle on and its speed in force.
  isOnBattle = true;
  isBattlePaused_ = false;
  ApplyTimeScale();
  currentBattleManager = GetWorld().Instantiate(*templ, nullptr);
  return true;
}

void GameManager::StartNormalBattle() {
  if (!StartBattle(normalBattleManagerPrefab, "normal")) {
    return;
  }
  if (MainScreen* ui = MainScreen::Current()) {
    ui->HideBattleMenu();
    ui->ReadyToBattle();
  }
}

void GameManager::StartBossBattle(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= bossBattleManagerPrefabs.size()) {
    engine::LogWarning("no boss battle " + std::to_string(index) + " (there are " +
                       std::to_string(bossBattleManagerPrefabs.size()) + ")");
    return;
  }
  if (!StartBattle(bossBattleManagerPrefabs[static_cast<size_t>(index)], "boss")) {
    return;
  }
  if (MainScreen* ui = MainScreen::Current()) {
    ui->HideBattleMenu();
    ui->HideBossBattleMenu();
    ui->ReadyToBattle();
  }
}

void GameManager::StartTimeBattle() {
  if (!StartBattle(timeBattleManagerPrefab, "time")) {
    return;
  }
  if (MainScreen* ui = MainScreen::Current()) {
    ui->HideBattleMenu();
    ui->ReadyToBattle();
  }
}

void GameManager::StopBattle() {
  isOnBattle = false;
  isBattlePaused_ = false;
  ApplyTimeScale();
  // The battle is dismissed while its controller still exists. With no controller this part is
  // skipped, yet the flags and time scale above are reset anyway.
  if (engine::Entity* controller = currentBattleManager.Get()) {
    if (RunningBattle* battle = RunningBattle::Current()) {
      battle->Dismiss();
    }
    GetWorld().Destroy(controller);
  }
  currentBattleManager.Reset();
}

int32_t GameManager::BattleSpeed() const {
  return StoredBattleSpeed(engine::Store::Current());
}

void GameManager::SetBattleSpeed(int32_t speed) {
  // Stored first, because ApplyTimeScale reads the speed back from the store. Choosing 3 during a
  // pause leaves the scale at 0 until ResumeBattle sets it to 3.
  StoreBattleSpeed(engine::Store::Current(), speed);
  ApplyTimeScale();
}

void GameManager::PauseBattle() {
  if (!isOnBattle) {
    return;
  }
  isBattlePaused_ = true;
  ApplyTimeScale();
}

void GameManager::ResumeBattle() {
  isBattlePaused_ = false;
  ApplyTimeScale();
}

void GameManager::ApplyTimeScale() {
  float scale = 1.0f;
  if (isOnBattle) {
    scale = isBattlePaused_ ? 0.0f : static_cast<float>(BattleSpeed());
  }
  GetWorld().Time().SetTimeScale(scale);
}

void GameManager::SkipNormalBattle() {
  MainScreen* ui = MainScreen::Current();
  // Paying comes first, so with 999 gems nothing but the warning happens.
  if (!TryDebit(Currency::Gem, SKIP_PRICE)) {
    if (ui) {
      ui->ShowWarning(Warning::LackOfGem);
    }
    return;
  }
  engine::Store::Current().SetInt(Constant::NormalStageData, SKIP_STAGE);
  // Tells the running battle what was paid, so the price can be left out of the gems its report
  // counts.
  if (RunningBattle* battle = RunningBattle::Current()) {
    battle->DiscountSkipPrice(SKIP_PRICE);
  }
  if (ui) {
    ui->UpdateGemText();
    ui->HideSkipPopup();
    ui->HideSkipButton();
  }
}

void GameManager::GetFreeGem() {
  Credit(Currency::Gem, FREE_GEM_AMOUNT);
  if (MainScreen* ui = MainScreen::Current()) {
    ui->UpdateGemText();
  }
}

void GameManager::SpeedUpMetalCreate() {
  isOnMetalSpeedUp = true;
  if (auto speedUp = MetalSpeed().speedUpCreator) {
    for (engine::Entity* creator : GetWorld().FindWithTag(CREATOR_TAG)) {
      speedUp(*creator);
    }
  }
  // The call and the end time use the same steady clock and length, so the countdown reaches 0
  // when the speed-down falls due.
  CallLaterSteady(&GameManager::SpeedDownMetalCreate, METAL_SPEED_UP_SECONDS);
  metalSpeedUpEnds_ = GetWorld().Time().SteadyNow() + METAL_SPEED_UP_SECONDS;
}

float GameManager::MetalSpeedUpSecondsLeft() const {
  if (!isOnMetalSpeedUp) {
    return 0.0f;
  }
  return static_cast<float>(std::max(0.0, metalSpeedUpEnds_ - GetWorld().Time().SteadyNow()));
}

void GameManager::SpeedDownMetalCreate() {
  isOnMetalSpeedUp = false;
  // The scene active now decides, not the one where the speed-up began: the main scene slows its
  // producer, the metal scene each tagged creator, and in another scene only the flag is cleared.
  const std::string scene = SceneLoader::CurretScene();
  if (scene == SceneLoader::MAIN_SCENE) {
    if (auto speedDown = MetalSpeed().speedDownProducer) {
      speedDown();
    }
  } else if (scene == SceneLoader::METAL_CREATE_SCENE) {
    if (auto speedDown = MetalSpeed().speedDownCreator) {
      for (engine::Entity* creator : GetWorld().FindWithTag(CREATOR_TAG)) {
        speedDown(*creator);
      }
    }
  }
}

}  // namespace game
