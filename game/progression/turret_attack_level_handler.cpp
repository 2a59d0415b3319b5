#include "game/progression/turret_attack_level_handler.h"

namespace game {

void TurretAttackLevelHandler::DeclareFields(engine::FieldList& f) {
  LevelHandler::DeclareFields(f);
  f.Field("turretNumber", turretNumber);
  f.Field("isLegend", isLegend);
}

}  // namespace game
