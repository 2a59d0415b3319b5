/*
 * Turns a press on the field into the selected turret, kept in `pointedTurret`, which
 * TurretManager reads when the player confirms a removal. Selecting a turret shows its range and
 * the remove button; a press that hits nothing on the turret layer undoes both.
 */
#include "game/turret/turret_pointer.h"

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_manager.h"
#include "game/core/main_screen.h"
#include "game/skill/skill_manager.h"
#include "game/turret/turret.h"
#include "game/turret/turret_mover.h"

namespace game {

void TurretPointer::OnCreate() {
  turretMover = GetEntity().GetComponent<TurretMover>();
}

bool TurretPointer::IsPointerOverUIButton() {
  engine::World& world = GetWorld();
  const engine::UiSystem* ui = world.GetSystem<engine::UiSystem>();
  return ui && ui->IsPointOverUI(world, engine::GetInput(world).PointerPosition());
}

void TurretPointer::OnFrame() {
  engine::World& world = GetWorld();
  const TurretMover* mover = turretMover.Get();
  const SkillManager* skills = SkillManager::instance.Get();
  // Presses during a held skill, in moving mode or over the UI leave the selection alone. Without
  // the UI test, pressing the remove button could count as a press beside the turret and clear the
  // selection before the removal.
  if ((skills && skills->IsHolding()) || (mover && mover->IsActiveAndEnabled()) ||
      !engine::GetInput(world).PointerDown() || IsPointerOverUIButton()) {
    return;
  }
  const GameManager* manager = GameManager::instance.Get();
  engine::Camera* camera = engine::Camera::Primary(world);
  engine::PhysicsSystem* physics = world.GetSystem<engine::PhysicsSystem>();
  if (!manager || !camera || !physics) {
    return;
  }
  const auto hit =
      physics->Raycast(camera->RayThroughScreenPoint(engine::GetInput(world).PointerPosition()),
                       engine::INFINITE_DISTANCE, manager->turretLayer);
  Turret* pointed = pointedTurret.Get();
  MainScreen* screen = MainScreen::Current();
  if (hit && hit->entity) {
    // Pressing the selected turret again changes nothing, so it does not flinch a second time.
    if (pointed && hit->entity == &pointed->GetEntity()) {
      return;
    }
    // The former turret's range is hidden first, so two ranges are not shown by successive taps.
    if (pointed) {
      pointed->HideRange();
    }
    Turret* tapped = hit->entity->GetComponent<Turret>();
    pointedTurret = tapped;
    if (tapped) {
      tapped->Flinch();
      tapped->ShowRange();
      if (screen) {
        screen->ShowRemoveTurretButton();
      }
    }
    return;
  }
  if (pointed) {
    pointed->HideRange();
    pointedTurret.Reset();
    if (screen) {
      screen->HideRemoveTurretButton();
    }
  }
}

}  // namespace game
