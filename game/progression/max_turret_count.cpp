#include "game/progression/max_turret_count.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/numbers.h"
#include "game/progression/relic_manager.h"

namespace game {

void UpdatePlayerMaxTurretCount() {
  RelicManager* relics = RelicManager::instance.Get();
  LevelHandler* apple = relics ? relics->GetLevel(Relic::MysteriousApple) : nullptr;
  if (!apple) {
    engine::LogWarning("no MysteriousApple relic level; the turret limit is left as it is");
    return;
  }
  engine::Store& store = engine::Store::Current();
  const int64_t count =
      int64_t{store.GetInt(Constant::AttributeTurretCountData)} + TruncToInt(apple->Value()) + 1;
  const int64_t clamped = std::clamp<int64_t>(count, INT32_MIN, INT32_MAX);
  store.SetInt(Constant::PlayerMaxTurretCountData, static_cast<int32_t>(clamped));
}

}  // namespace game
