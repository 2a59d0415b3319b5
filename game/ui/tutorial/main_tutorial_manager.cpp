#include "game/ui/tutorial/main_tutorial_manager.h"

#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/scene_loader.h"
#include "game/ui/tutorial/tutorial_conditions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/common.hpp>

#include "engine/core/scene/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_anchor.h"
#include "game/skill/skill_manager.h"
#include "game/ui/main_ui_manager.h"

namespace game {

namespace {

// The stages that lead to a battle and the one that drops the bomb (their pointers are
// reused while the bomb waits for the next battle).
constexpr int OPEN_BATTLE_MENU_STAGE = 6;
constexpr int START_NORMAL_BATTLE_STAGE = 7;
constexpr int BOMB_DROP_STAGE = 9;
// How high a turret stands, world units, for keeping the pointer's arrow off it.
constexpr float TURRET_HEIGHT = 1.4f;

}  // namespace

void MainTutorialManager::DeclareFields(engine::FieldList& f) {
  TutorialBase::DeclareFields(f);
  f.Field("restartBattleText", restartBattleText);
  f.Field("markFallback", markFallback);
}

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
      GameManager::TutorialStage += 1;
      if (!IsScene(SceneLoader::METAL_CREATE_SCENE)) {
        co_await engine::WaitUntil{[] { return IsScene(SceneLoader::METAL_CREATE_SCENE); }};
      }
      break;
    case 4:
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
      co_await engine::WaitSeconds{0.1f};
      while (!IsHoldingSkill()) {
        if (!IsOnBattle()) {
          co_await AwaitNextBattle();
          ShowText(stage);
          PointForStage(stage);
        }
        co_await engine::WaitFrame{};
      }
      GameManager::TutorialStage += 1;
      break;
    case 9: {
      // The mark follows from the stage's first frame: the pointer shows it at once.
      const double waitEnds = GetWorld().Time().NowPrecise() + 0.1;
      while (GetWorld().Time().NowPrecise() < waitEnds) {
        FollowHittableEnemy();
        co_await engine::WaitFrame{};
      }
      while (IsHoldingSkill()) {
        FollowHittableEnemy();
        co_await engine::WaitFrame{};
      }
      // A battle that ended took the held bomb with it: the bomb is asked for again.
      GameManager::TutorialStage += IsOnBattle() ? 1 : -1;
      break;
    }
    case 10:
      GameManager::TutorialStage += 1;
      co_await engine::WaitSeconds{3.0f};
      break;
    default:  // 1 to 3 belong to the metal screen
      break;
  }
}

engine::Sequence MainTutorialManager::AwaitNextBattle() {
  using namespace tutorial;
  MainUIManager* screen = MainUIManager::instance.Get();
  if (engine::Text* label = text.Get()) {
    label->SetText(restartBattleText);
  }
  while (!IsOnBattle()) {
    // The report of the battle that ended is read first; the banner would cover it.
    const bool reportShown =
        screen && screen->battleEndPanel && screen->battleEndPanel->IsSwitchedOn();
    ShowGuide(!reportShown);
    if (!reportShown) {
      // The same way as the stages that start the first battle: the battle menu, then its
      // normal battle.
      PointForStage(IsBattleMenuOpen() ? START_NORMAL_BATTLE_STAGE : OPEN_BATTLE_MENU_STAGE);
    }
    co_await engine::WaitFrame{};
  }
  ShowGuide(true);
}

bool MainTutorialManager::IsGoodTip(glm::vec2 tip) const {
  const SkillManager* skills = SkillManager::instance.Get();
  if (!skills || !skills->CanDropAt(tip)) {
    return false;
  }
  const engine::Camera* camera = engine::Camera::Primary(GetWorld());
  const engine::Entity* picture = pointer.Get();
  const auto* pointerRect = picture ? picture->GetComponent<engine::UiRect>() : nullptr;
  const engine::Canvas* canvas = pointerRect ? pointerRect->GetCanvas() : nullptr;
  if (!camera || !canvas) {
    return true;
  }
  // The arrow's pictures in screen pixels, as they would lie with the tip at `tip`.
  const engine::CanvasScale scale = canvas->Scale();
  const engine::Rect own = pointerRect->CanvasRect();
  const glm::vec2 pivot = own.Min() + pointerRect->pivot * own.Size();
  std::optional<engine::Rect> arrow;
  for (const auto* image : picture->GetComponentsInSubtree<engine::Image>()) {
    if (const auto* r = image->GetEntity().GetComponent<engine::UiRect>()) {
      const engine::Rect area = r->CanvasRect();
      const glm::vec2 min = tip + (area.Min() - pivot) * scale.scale;
      const glm::vec2 max = tip + (area.Max() - pivot) * scale.scale;
      arrow =
          arrow ? engine::Rect::FromMinMax(glm::min(arrow->Min(), min), glm::max(arrow->Max(), max))
                : engine::Rect::FromMinMax(min, max);
    }
  }
  if (!arrow) {
    return true;
  }
  for (const engine::Entity* turret : GetWorld().FindWithTag("Player")) {
    if (!turret->IsActive()) {
      continue;
    }
    // The turret's picture: from its foot to a little over its head, as wide as it is tall.
    const glm::vec3 foot = turret->GetTransform().Position();
    const glm::vec3 low = camera->WorldToScreenPoint(foot - glm::vec3(0.0f, 0.2f, 0.0f));
    const glm::vec3 high = camera->WorldToScreenPoint(foot + glm::vec3(0.0f, TURRET_HEIGHT, 0.0f));
    const float half = std::abs(high.y - low.y) * 0.6f;
    const engine::Rect body = engine::Rect::FromMinMax({low.x - half, std::min(low.y, high.y)},
                                                       {low.x + half, std::max(low.y, high.y)});
    if (arrow->Overlaps(body)) {
      return false;
    }
  }
  return true;
}

void MainTutorialManager::FollowHittableEnemy() {
  engine::Entity* mark = PointTarget(BOMB_DROP_STAGE);
  auto* anchor = mark ? mark->GetComponent<engine::ScreenAnchor>() : nullptr;
  const engine::Camera* camera = engine::Camera::Primary(GetWorld());
  if (!anchor || !camera) {
    return;
  }
  const auto tipOf = [camera](const engine::Entity& e) -> std::optional<glm::vec2> {
    const glm::vec3 screen = camera->WorldToScreenPoint(e.GetTransform().Position());
    if (screen.z <= 0.0f) {
      return std::nullopt;
    }
    return glm::vec2(screen.x, screen.y);
  };
  const auto good = [&](const engine::Entity* e) {
    if (!e || !e->IsActive()) {
      return false;
    }
    const std::optional<glm::vec2> tip = tipOf(*e);
    return tip && IsGoodTip(*tip);
  };
  // The enemy followed so far while it stays good, so the mark does not jump between enemies.
  engine::Entity* chosen = good(followed_.Get()) ? followed_.Get() : nullptr;
  if (!chosen) {
    for (engine::Entity* enemy : GetWorld().FindWithTag("Enemy")) {
      if (good(enemy)) {
        chosen = enemy;
        break;
      }
    }
  }
  followed_ = chosen;
  anchor->target = chosen ? chosen : markFallback.Get();
  anchor->Follow();
  PointAt(mark, POINTER_DROP);
}

}  // namespace game
