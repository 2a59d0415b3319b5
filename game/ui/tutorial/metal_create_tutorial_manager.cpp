/*
 * Runs the metal screen's stages of the first-run tutorial on the same static counter as the main
 * screen's half. The shared loop shows a stage and awaits CheckComplete, which waits for the
 * stored data or the scene to change and advances the counter.
 */
#include "game/ui/tutorial/metal_create_tutorial_manager.h"

#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/scene_loader.h"
#include "game/ui/tutorial/tutorial_conditions.h"

namespace game {

void MetalCreateTutorialManager::OnFirstRun() {
  MakePointer();
  StartSequence(Tutorial());
}

engine::Sequence MetalCreateTutorialManager::Tutorial() {
  co_await SharedStageLoop([this](int stage) { return CheckComplete(stage); });
  // Only the pointer is cleaned up here; storing the finished flag and resetting the counter
  // belong to MainTutorialManager.
  DestroyPointer();
}

// Each wait tests its condition first, so a stage that is already complete ends at once.
engine::Sequence MetalCreateTutorialManager::CheckComplete(int stage) {
  using namespace tutorial;
  switch (stage) {
    case 1:
      if (!IsStoredNonZero(Constant::MetalCreatorCountData)) {
        co_await engine::WaitUntil{[] { return IsStoredNonZero(Constant::MetalCreatorCountData); }};
      }
      GameManager::TutorialStage += 1;
      break;
    case 2:
      // A player who already holds 12 metal passes at once, since the test is for at least the
      // goal.
      if (!HasMetal(METAL_GOAL)) {
        co_await engine::WaitUntil{[] { return HasMetal(METAL_GOAL); }};
      }
      GameManager::TutorialStage += 1;
      break;
    case 3:
      // Moves the counter from 3 to 4 before the scene changes, so the main screen resumes at its
      // turret menu stage.
      GameManager::TutorialStage += 1;
      if (!IsScene(SceneLoader::MAIN_SCENE)) {
        co_await engine::WaitUntil{[] { return IsScene(SceneLoader::MAIN_SCENE); }};
      }
      break;
    default:  // the main screen's stages
      break;
  }
}

}  // namespace game
