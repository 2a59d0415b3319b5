#include "game/progression/turret_level_handler.h"

#include "game/turret/turret.h"
#include "game/turret/turret_manager.h"

namespace game {

void TurretLevelHandler::DeclareFields(engine::FieldList& f) {
  f.Field("countLevelHandler", countLevelHandler);
  f.Field("attackLevelHandler", attackLevelHandler);
  f.Field("rangeLevelHandler", rangeLevelHandler);
  f.Field("createButton", createButton);
  f.Field("attackButton", attackButton);
  f.Field("rangeButton", rangeButton);
}

void TurretLevelHandler::UpdateTurretsAttack() {
  if (const TurretManager* manager = TurretManager::instance.Get()) {
    for (Turret* t : manager->GetTurrets()) {
      t->SetWeaponDamage();
    }
  }
}

void TurretLevelHandler::UpdateTurretsRange() {
  if (const TurretManager* manager = TurretManager::instance.Get()) {
    for (Turret* t : manager->GetTurrets()) {
      t->SetRange();
    }
  }
}

}  // namespace game
