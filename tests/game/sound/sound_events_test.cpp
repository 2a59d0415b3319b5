// Which clip the game's own data plays for each event a player causes or should notice: the
// main scene loaded from the data folder, its sound manager playing into a silent backend that
// records every clip it is asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/clip_files.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_system.h"
#include "game/battle/battle_manager.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/enemy/enemy.h"
#include "game/enemy/enemy_manager.h"
#include "game/progression/relic.h"
#include "game/sound/sound_manager.h"
#include "game/turret/turret.h"
#include "game/ui/main_ui_manager.h"

namespace game {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class SoundEventsTest : public ::testing::Test {
 protected:
  // Order matters here: the store is made current and filled before the scene loads, and the clips
  // are registered before the scene's first frames can ask for them. The stored values describe
  // one turret, of number 0 at x = 3, and a finished tutorial.
  SoundEventsTest() {
    engine::Store::SetCurrent(store.get());
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    store->SetInt(Constant::TutorialFinished, 1);
    store->SetInt(Constant::TurretCountData, 1);
    store->SetInt(std::string(Constant::TurretNumberData) + "0", 0);
    store->SetFloat(std::string(Constant::TurretPosXData) + "0", 3.0f);
    engine::GetInput(world);
    world.AddSystem<engine::UiSystem>();
    auto* physics = world.AddSystem<engine::PhysicsSystem>();
    auto owned = std::make_unique<engine::SilentAudioBackend>();
    backend = owned.get();
    auto* audio = world.AddSystem<engine::AudioSystem>(std::move(owned));
    const engine::DataReport clips = engine::LoadClips(*audio, SCRAPLINE_SOUND_DATA_DIR);
    EXPECT_TRUE(clips.Ok()) << clips.Message();
    const engine::DataReport report = files.Open(world, SCRAPLINE_SOUND_DATA_DIR);
    EXPECT_TRUE(report.Ok()) << report.Message();
    files.Project().ApplyCollisions(*physics);
    EXPECT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
    // Two frames let the scene's first runs happen, and the discarded Plays call moves the cursor
    // past anything they started, so a test sees only its own clips.
    Step(2);
    Plays();
  }
  ~SoundEventsTest() override { engine::SetLogSink(nullptr); }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Step(FRAME);
    }
  }
  /// The clips started since the last call, the throttle's window left behind first.
  std::vector<std::string> Plays() {
    std::vector<std::string> plays;
    // Only records from the cursor on are copied. With seen at 3 and five records in the history,
    // the clips of records 3 and 4 come back and seen becomes 5, so a second call straight after
    // returns an empty list.
    for (size_t i = seen; i < backend->History().size(); ++i) {
      plays.push_back(backend->History()[i].clip);
    }
    seen = backend->History().size();
    return plays;
  }
  // Matches by prefix, so numbered variants of a clip would count too: Hit accepts both Hit and
  // Hit2, but not BigHit, because rfind with position 0 can only match at the start.
  static bool Has(const std::vector<std::string>& plays, const std::string& prefix) {
    return std::any_of(plays.begin(), plays.end(),
                       [&prefix](const std::string& p) { return p.rfind(prefix, 0) == 0; });
  }
  // A missing manager or no current music gives an empty string, so a comparison fails with a
  // readable message instead of a null dereference.
  std::string Music() const {
    SoundManager* manager = SoundManager::instance.Get();
    const engine::AudioSource* music = manager ? manager->CurrentMusic() : nullptr;
    return music ? music->clip : std::string();
  }
  engine::Button* FindButton(const std::string& name) {
    for (engine::Button* b : world.FindComponents<engine::Button>(true)) {
      if (b->GetEntity().Name() == name) {
        return b;
      }
    }
    return nullptr;
  }

  // Members are destroyed in reverse order, so the world, with the systems and components in it,
  // goes before the store that was made current.
  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  engine::World world;
  engine::SceneFiles files;
  engine::SilentAudioBackend* backend = nullptr;
  size_t seen = 0;
};

TEST_F(SoundEventsTest, ButtonsClickRefusalsWarnAndPopupsHaveTheirOwnSounds) {
  EXPECT_EQ(Music(), "MainTheme");
  engine::Button* settings = FindButton("SettingsButton");
  ASSERT_NE(settings, nullptr);
  settings->Click();
  // A click's sound waits for the next frame, so nothing could be checked before this step; the
  // popups further down sound within the call itself.
  Step(1);
  EXPECT_EQ(Plays(), (std::vector<std::string>{"Click"}));

  MainUIManager* screen = MainUIManager::instance.Get();
  ASSERT_NE(screen, nullptr);
  screen->ShowWarning(Warning::LackOfCoin);
  Step(1);
  EXPECT_EQ(Plays(), (std::vector<std::string>{"Warning"}));
  screen->ShowLevelUpPopup();
  EXPECT_EQ(Plays(), (std::vector<std::string>{"LevelUp"}));
  screen->ShowRelicGetPopup(static_cast<Relic>(0));
  EXPECT_EQ(Plays(), (std::vector<std::string>{"RelicDrawn"}));
}

TEST_F(SoundEventsTest, ANormalBattleHasItsMusicHitsKillsPickupsAndItsLoss) {
  GameManager::instance->StartNormalBattle();
  Step(3);
  EXPECT_EQ(Music(), "BattleTheme");
  // Drops the clips of the battle's start, so the Hit below can only come from the damage dealt
  // here.
  Plays();

  EnemyManager* enemies = EnemyManager::instance.Get();
  ASSERT_NE(enemies, nullptr);
  ASSERT_FALSE(enemies->enemyPool.empty());
  Enemy* enemy = enemies->enemyPool[0].GetPooledComponent();
  ASSERT_NE(enemy, nullptr);
  enemy->GetEntity().SetActive(true);
  enemy->SetHealth(100);
  enemy->TakeDamage(1, false);
  EXPECT_TRUE(Has(Plays(), "Hit"));
  Step(20);
  enemy->TakeDamage(1000, false);
  // Kept in a variable because Plays consumes what it returns; a second call would find the coin
  // sound already gone.
  const std::vector<std::string> death = Plays();
  EXPECT_TRUE(Has(death, "Kill"));
  EXPECT_TRUE(Has(death, "Coin")) << "every kill pays coins";

  for (Turret* turret : world.FindComponents<Turret>()) {
    turret->TakeDamage(1000000);
  }
  Step(5);
  const std::vector<std::string> end = Plays();
  EXPECT_TRUE(Has(end, "Break"));
  EXPECT_TRUE(Has(end, "BattleLost"));
  EXPECT_EQ(Music(), "MainTheme");
}

TEST_F(SoundEventsTest, ABossArrivesWithItsMusicAndItsDefeatIsAWin) {
  GameManager::instance->StartBossBattle(0);
  Step(3);
  EXPECT_EQ(Music(), "BossTheme");
  EXPECT_TRUE(Has(Plays(), "BossArrival"));
  BattleManager* battle = BattleManager::instance.Get();
  ASSERT_NE(battle, nullptr);
  for (engine::Entity* e : world.FindWithTag("Enemy")) {
    if (Enemy* boss = e->GetComponent<Enemy>()) {
      // Close to the top of int32_t, 2147483647, without overflowing it, so that one hit is enough
      // for the boss's health in the scene data.
      boss->TakeDamage(2000000000, false);
    }
  }
  Step(5);
  const std::vector<std::string> end = Plays();
  EXPECT_TRUE(Has(end, "BossDefeat"));
  EXPECT_TRUE(Has(end, "BattleWon"));
  EXPECT_EQ(Music(), "MainTheme");
}

TEST_F(SoundEventsTest, TheTimeBattleHasItsMusicAndItsFinish) {
  GameManager::instance->StartTimeBattle();
  Step(3);
  EXPECT_EQ(Music(), "TimeTheme");
  BattleManager* battle = BattleManager::instance.Get();
  ASSERT_NE(battle, nullptr);
  Plays();
  battle->isGameOver = true;  // as the watch sets it when the runner arrives
  // Called directly and read without a step, so the finish sound has to be started inside GameOver
  // itself.
  battle->GameOver();
  EXPECT_TRUE(Has(Plays(), "TimeFinish"));
}

}  // namespace
}  // namespace game
