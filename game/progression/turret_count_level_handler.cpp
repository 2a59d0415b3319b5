#include "game/progression/turret_count_level_handler.h"

#include "engine/store/store.h"
#include "game/core/constant.h"

namespace game {

void TurretCountLevelHandler::DeclareFields(engine::FieldList& f) {
  LevelHandler::DeclareFields(f);
  f.Field("number", number);
  f.Field("isLegend", isLegend);
}

bool TurretCountLevelHandler::IsMaxCount() const {
  const engine::Store& store = engine::Store::Current();
  const int64_t owned = int64_t{store.GetInt(Constant::TurretCountData)} +
                        store.GetInt(Constant::LegendTurretCountData);
  return owned >= store.GetInt(Constant::PlayerMaxTurretCountData);
}

bool TurretCountLevelHandler::IsAboveLevel() const {
  return int64_t{engine::Store::Current().GetInt(Constant::PlayerLevelData)} > int64_t{number} + 1;
}

}  // namespace game
