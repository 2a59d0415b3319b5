/*
 * Turns a stage number into what the player sees: the label's text, the banner's height and the
 * pointer's place. SharedStageLoop drives this from the shared counter and hands each stage to the
 * caller's sequence, which moves the counter on. The pointer is placed in PointAtSpot, whether the
 * spot comes from a stage's anchor or from PointAt's drop below a centre. MakePointer has to run
 * first; without a pointer, text and banner still work and the pointing calls do nothing.
 */
#include "game/ui/tutorial/tutorial_base.h"

#include <cstddef>

#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_rect.h"
#include "game/core/game_manager.h"

namespace game {

void TutorialBase::DeclareFields(engine::FieldList& f) {
  DeclareSharedFields(f, [] {});
}

void TutorialBase::MakePointer() {
  const engine::Entity* prefab = pointerPrefab.Get();
  engine::Entity* canvas = GetWorld().FindByName("UICanvas");
  if (!prefab || !canvas) {
    engine::LogWarning(std::string(TypeName()) +
                       ": no pointer template or no \"UICanvas\"; the tutorial points at nothing");
    return;
  }
  // Made as a direct child of the canvas, because DrawPointerAbove takes the pointer's parent as
  // the canvas whose children it reorders.
  engine::Entity* made = GetWorld().Instantiate(*prefab, canvas);
  made->SetActive(false);
  pointer = made;
}

void TutorialBase::ShowText(int stage) {
  engine::Text* label = text.Get();
  if (label && stage >= 0 && static_cast<std::size_t>(stage) < tutorials.size()) {
    label->SetText(tutorials[static_cast<std::size_t>(stage)]);
  }
}

engine::Entity* TutorialBase::PointTarget(int stage) const {
  if (stage < 0 || static_cast<std::size_t>(stage) >= pointTransforms.size()) {
    return nullptr;
  }
  return pointTransforms[static_cast<std::size_t>(stage)].Get();
}

namespace {

// A share of a rectangle's side; beyond 1 reaches past it (a tip a little above a button).
bool IsShare(float v) {
  return v >= 0.0f;
}

}  // namespace

void TutorialBase::PointAt(engine::Entity* target, float downOffset) {
  const engine::UiRect* targetRect = target ? target->GetComponent<engine::UiRect>() : nullptr;
  if (!targetRect) {
    PointAtSpot(nullptr, {});
    return;
  }
  PointAtSpot(target, targetRect->CanvasRect().Center() - glm::vec2(0.0f, downOffset));
}

void TutorialBase::PointAtSpot(engine::Entity* target, glm::vec2 spot) {
  engine::Entity* picture = pointer.Get();
  if (!picture) {
    return;
  }
  auto* pointerRect = picture->GetComponent<engine::UiRect>();
  if (!pointerRect || !target) {
    picture->SetActive(false);
    return;
  }
  // Both rectangles are in canvas units, so the difference of the pivot's place and the spot
  // is the move that puts the pointer's pivot (the tip of its picture) on the spot.
  const engine::Rect pointerArea = pointerRect->CanvasRect();
  const glm::vec2 pivotNow = pointerArea.Min() + pointerRect->pivot * pointerArea.Size();
  // With the pivot now at (10, 60) and the spot at (100, 80), the pointer moves by (90, 20).
  pointerRect->anchoredPosition += spot - pivotNow;
  DrawPointerAbove(*target);
  picture->SetActive(true);
}

void TutorialBase::PointForStage(int stage) {
  // A negative stage wraps to a huge index here, so the size checks below turn it away too.
  const auto index = static_cast<std::size_t>(stage);
  if (engine::UiRect* place = banner.Get();
      place && stage >= 0 && index < bannerPlaces.size() && bannerPlaces[index] >= 0.0f) {
    place->anchoredPosition.y = bannerPlaces[index];
  }
  engine::Entity* target = PointTarget(stage);
  const engine::UiRect* targetRect = target ? target->GetComponent<engine::UiRect>() : nullptr;
  if (targetRect && index < pointerAnchors.size() && IsShare(pointerAnchors[index].x) &&
      IsShare(pointerAnchors[index].y)) {
    const engine::Rect area = targetRect->CanvasRect();
    // For an area from (100, 40) sized (200, 60), the anchor (0.5, 1) gives (200, 100), and (0.5,
    // 1.2) gives (200, 112), 12 units above the top edge.
    PointAtSpot(target, area.Min() + pointerAnchors[index] * area.Size());
    return;
  }
  PointAt(target, POINTER_DROP);
}

void TutorialBase::ShowGuide(bool shown) {
  if (engine::UiRect* place = banner.Get(); place && place->GetEntity().IsSwitchedOn() != shown) {
    place->GetEntity().SetActive(shown);
  }
  // Only hiding is done here. After ShowGuide(true) the pointer stays hidden until the next call
  // that places it.
  if (engine::Entity* picture = pointer.Get(); picture && !shown) {
    picture->SetActive(false);
  }
}

// The caller must have checked that the pointer exists, as PointAtSpot does.
void TutorialBase::DrawPointerAbove(engine::Entity& target) {
  engine::Transform& drawn = pointer.Get()->GetTransform();
  const engine::Entity* canvas = drawn.Parent();
  engine::Entity* branch = &target;
  while (branch->GetTransform().Parent() && branch->GetTransform().Parent() != canvas) {
    branch = branch->GetTransform().Parent();
  }
  if (branch->GetTransform().Parent() != canvas) {
    return;  // the target lives outside the pointer's canvas: the pointer stays where it is
  }
  // Pointer at 2, branch at 5: with the pointer out the branch slides to 4, so 5 is right after
  // it. Pointer at 7, branch at 5: the branch stays, so the place is 6.
  const int own = drawn.SiblingIndex();
  const int after = branch->GetTransform().SiblingIndex();
  // Taking the pointer out first moves every later sibling up by one.
  drawn.SetSiblingIndex(own < after ? after : after + 1);
}

engine::Sequence TutorialBase::SharedStageLoop(std::function<engine::Sequence(int)> checkComplete) {
  while (GameManager::TutorialStage < GameManager::TOTAL_TUTORIAL_STAGE) {
    const int stage = GameManager::TutorialStage;
    ShowText(stage);
    PointForStage(stage);
    co_await checkComplete(stage);
    // Stages that belong to the other screen end at once without moving the counter; this wait
    // keeps them from looping forever within one frame.
    co_await engine::WaitFrame{};
  }
}

void TutorialBase::DestroyPointer() {
  if (engine::Entity* picture = pointer.Get()) {
    GetWorld().Destroy(picture);
  }
  pointer = nullptr;
}

}  // namespace game
