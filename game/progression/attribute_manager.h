#pragma once

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "game/progression/level_handler.h"

namespace game {

/// The six global turret attributes of the main scene. Their values are read where they
/// apply (turret damage, critical chance, range, health, turret limit, coin drops).
class AttributeManager : public engine::Component {
  SCRAPLINE_COMPONENT(AttributeManager)

 public:
  static inline engine::Ref<AttributeManager> instance;

  // Editor-set.
  engine::Ref<LevelHandler> turretAttackLevel;    ///< percent attack bonus
  engine::Ref<LevelHandler> turretCriticalLevel;  ///< critical chance, percent points
  engine::Ref<LevelHandler> turretRangeLevel;     ///< percent range bonus
  engine::Ref<LevelHandler> turretHealthLevel;    ///< percent health bonus
  engine::Ref<LevelHandler> turretCountLevel;    ///< more turrets; dataKey AttributeTurretCountData
  engine::Ref<LevelHandler> goldIncrementLevel;  ///< percent coin bonus

  void DeclareFields(engine::FieldList& f) override;

 protected:
  void OnCreate() override { instance = this; }
  void OnDestroy() override;
};

}  // namespace game
