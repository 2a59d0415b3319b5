/*
 * Runs a tutorial that keeps its progress in its own stage field instead of the shared counter.
 * Tutorial shows the stage's text, places the pointer, awaits CheckComplete and then advances the
 * stage itself. It uses the base class for the texts, targets and pointer creation, but not for
 * the loop or the pointer's placement.
 */
#include "game/ui/tutorial/tutorial_manager.h"

#include <cstddef>

#include "engine/ui/ui_rect.h"
#include "game/core/constant.h"
#include "game/core/scene_loader.h"
#include "game/ui/tutorial/tutorial_conditions.h"

namespace game {

void TutorialManager::DeclareFields(engine::FieldList& f) {
  // The callback puts the stage field between pointerPrefab and pointer in the declared order.
  DeclareSharedFields(f, [&] { f.Field("stage", stage); });
}

void TutorialManager::OnFirstRun() {
  MakePointer();
  StartSequence(Tutorial());
}

engine::Sequence TutorialManager::Tutorial() {
  // The number of texts sets the length: nine texts run stages 0 to 8. A stage value outside the
  // list ends the sequence without showing anything.
  while (stage >= 0 && static_cast<std::size_t>(stage) < tutorials.size()) {
    ShowText(stage);
    // This one takes the target's own offset, with no drop.
    if (engine::Entity* picture = pointer.Get()) {
      engine::Entity* target = PointTarget(stage);
      auto* targetRect = target ? target->GetComponent<engine::UiRect>() : nullptr;
      auto* pointerRect = picture->GetComponent<engine::UiRect>();
      if (targetRect && pointerRect) {
        // Copying the offset lines the two up only if they share the same parent frame and
        // anchors; PointAt works from canvas rectangles instead.
        pointerRect->anchoredPosition = targetRect->anchoredPosition;
        picture->SetActive(true);
      } else {
        picture->SetActive(false);
      }
    }
    co_await CheckComplete(stage);
    // The only place where the stage advances. CheckComplete here just waits, unlike the versions
    // in the two screens' halves, which move the shared counter themselves.
    stage += 1;
    co_await engine::WaitFrame{};
  }
}

// Each wait tests its condition first, so a stage that is already complete ends at once.
engine::Sequence TutorialManager::CheckComplete(int stageIndex) {
  using namespace tutorial;
  // The numbers differ from the shared tutorial's, which has extra stages for opening menus: the
  // first turret is stage 4 here and 5 there.
  switch (stageIndex) {
    case 0:
      if (!IsScene(SceneLoader::METAL_CREATE_SCENE)) {
        co_await engine::WaitUntil{[] { return IsScene(SceneLoader::METAL_CREATE_SCENE); }};
      }
      break;
    case 1:
      if (!IsStoredNonZero(Constant::MetalCreatorCountData)) {
        co_await engine::WaitUntil{[] { return IsStoredNonZero(Constant::MetalCreatorCountData); }};
      }
      break;
    case 2:
      // The same amount as MetalCreateTutorialManager::METAL_GOAL, but written separately, so a
      // change to one does not reach the other.
      if (!HasMetal(10)) {
        co_await engine::WaitUntil{[] { return HasMetal(10); }};
      }
      break;
    case 3:
      if (!IsScene(SceneLoader::MAIN_SCENE)) {
        co_await engine::WaitUntil{[] { return IsScene(SceneLoader::MAIN_SCENE); }};
      }
      break;
    case 4:
      if (!IsStoredNonZero(Constant::TurretCountData)) {
        co_await engine::WaitUntil{[] { return IsStoredNonZero(Constant::TurretCountData); }};
      }
      break;
    case 5:
      if (!IsOnBattle()) {
        co_await engine::WaitUntil{&IsOnBattle};
      }
      break;
    case 6:
      if (!IsHoldingSkill()) {
        co_await engine::WaitUntil{&IsHoldingSkill};
      }
      break;
    case 7:
      // Waits for the skill held in stage 6 to be let go, and passes at once if that has already
      // happened.
      if (IsHoldingSkill()) {
        co_await engine::WaitUntil{[] { return !IsHoldingSkill(); }};
      }
      break;
    case 8:
      // No player action is awaited; the text just stays readable for three seconds.
      co_await engine::WaitSeconds{3.0f};
      break;
    // A stage with a text but no case here ends at once, so its text is replaced after about a
    // frame if another follows.
    default:
      break;
  }
}

}  // namespace game
