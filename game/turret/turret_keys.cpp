/*
 * Supplies the store keys of either turret group, so that callers can run the same code for both.
 */
#include "game/turret/turret_keys.h"

#include "game/core/constant.h"

namespace game {

const TurretKeys& TurretKeys::Of(bool isLegend) {
  // Values fill the fields by position, and all have one type, so a swapped pair would still
  // compile.
  static const TurretKeys normal{Constant::TurretCountData, Constant::TurretNumberData,
                                 Constant::TurretPosXData, Constant::TurretPosZData,
                                 Constant::TurretHealthData};
  static const TurretKeys legend{Constant::LegendTurretCountData, Constant::LegendTurretNumberData,
                                 Constant::LegendTurretPosXData, Constant::LegendTurretPosZData,
                                 Constant::LegendTurretHealthData};
  return isLegend ? legend : normal;
}

}  // namespace game
