/*
 * Binds the six attribute rows to the scene data and keeps the shared reference to the manager
 * valid over its lifetime.
 */
#include "game/progression/attribute_manager.h"

namespace game {

void AttributeManager::DeclareFields(engine::FieldList& f) {
  f.Field("turretAttackLevel", turretAttackLevel);
  f.Field("turretCriticalLevel", turretCriticalLevel);
  f.Field("turretRangeLevel", turretRangeLevel);
  f.Field("turretHealthLevel", turretHealthLevel);
  f.Field("turretCountLevel", turretCountLevel);
  f.Field("goldIncrementLevel", goldIncrementLevel);
}

void AttributeManager::OnDestroy() {
  // Destroying an older manager must not unregister one created after it.
  if (instance.Get() == this) {
    instance.Reset();
  }
}

}  // namespace game
