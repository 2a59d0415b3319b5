/*
 * Runs the main screen's stages of the first-run tutorial. OnFirstRun makes the pointer before
 * starting Tutorial, whose shared loop shows each stage and awaits CheckComplete. CheckComplete
 * moves the static stage counter on, which is how the loop reaches the next stage and how the
 * metal screen's half knows where to begin.
 */
#include "game/ui/tutorial/main_tutorial_manager.h"

#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/scene_loader.h"
#include "game/ui/tutorial/tutorial_conditions.h"

namespace game {

void MainTutorialManager::OnFirstRun() {
  MakePointer();
  StartSequence(Tutorial());
}

engine::Sequence MainTutorialManager::Tutorial() {
  co_await SharedStageLoop([this](int stage) { return CheckComplete(stage); });
  // Reached only once the counter is at TOTAL_TUTORIAL_STAGE, so a tutorial left halfway is not
  // stored as finished.
  engine::Store::Current().SetInt(Constant::TutorialFinished, 1);
  DestroyPointer();
  GetEntity().SetActive(false);
  GameManager::TutorialStage = 0;
}

// Each wait tests its condition first, so a stage that is already complete ends at once.
engine::Sequence MainTutorialManager::CheckComplete(int stage) {
  using namespace tutorial;
  switch (stage) {
    case 0:
      // Advanced before the wait, so the counter is already 1 when the metal screen opens.
      // Advancing afterwards would depend on this sequence still running after the scene change.
      GameManager::TutorialStage += 1;
      if (!IsScene(SceneLoader::METAL_CREATE_SCENE)) {
        co_await engine::WaitUntil{[] { return IsScene(SceneLoader::METAL_CREATE_SCENE); }};
      }
      break;
    case 4:
      // From here on the counter moves after the wait, because these stages are completed without
      // leaving the screen.
      if (!IsTurretMenuOpen()) {
        co_await engine::WaitUntil{&IsTurretMenuOpen};
      }
      GameManager::TutorialStage += 1;
      break;
    case 5:
      if (!IsStoredNonZero(Constant::TurretCountData)) {
        co_await engine::WaitUntil{[] { return IsStoredNonZero(Constant::TurretCountData); }};
      }
      GameManager::TutorialStage += 1;
      break;
    case 6:
      if (!IsBattleMenuOpen()) {
        co_await engine::WaitUntil{&IsBattleMenuOpen};
      }
      GameManager::TutorialStage += 1;
      break;
    case 7:
      if (!IsOnBattle()) {
        co_await engine::WaitUntil{&IsOnBattle};
      }
      GameManager::TutorialStage += 1;
      break;
    case 8:
      // The stage lasts at least 0.1 seconds, even when a skill is already held.
      co_await engine::WaitSeconds{0.1f};
      if (!IsHoldingSkill()) {
        co_await engine::WaitUntil{&IsHoldingSkill};
      }
      GameManager::TutorialStage += 1;
      break;
    case 9:
      co_await engine::WaitSeconds{0.1f};
      // The reverse of stage 8: this waits for the held skill to be let go.
      if (IsHoldingSkill()) {
        co_await engine::WaitUntil{[] { return !IsHoldingSkill(); }};
      }
      GameManager::TutorialStage += 1;
      break;
    case 10:
      // The text stays up for the three seconds although the counter has moved on, because the
      // loop reads the counter again only after this sequence ends.
      GameManager::TutorialStage += 1;
      co_await engine::WaitSeconds{3.0f};
      break;
    default:  // 1 to 3 belong to the metal screen
      break;
  }
}

}  // namespace game
