/*
 * Brings the store into a usable state in two passes: absent keys get their first values, then
 * negative currency balances are replaced. Each key has its own presence check, so a store that
 * holds only some of them gains just the others.
 */
#include "game/core/startup_defaults.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/currency.h"
#include "game/core/limits.h"
#include "game/core/time_record.h"

namespace game {

void ApplyStartupDefaults(engine::Store& store) {
  if (!store.HasKey(Constant::PlayerMaxTurretCountData)) {
    store.SetInt(Constant::PlayerMaxTurretCountData, 1);
  }
  if (!store.HasKey(Constant::NormalStageData)) {
    store.SetInt(Constant::NormalStageData, 1);
  }
  if (!store.HasKey(Constant::PlayerLevelData)) {
    store.SetInt(Constant::PlayerLevelData, 1);
  }
  if (!store.HasKey(Constant::TimeRecordData)) {
    // Goes through the record writer so that the default has the same text form the reader parses.
    WriteTimeRecord(store, 0);
  }
  if (!store.HasKey(Constant::BGMVolume)) {
    store.SetFloat(Constant::BGMVolume, 0.5f);
  }
  if (!store.HasKey(Constant::SFXVolume)) {
    store.SetFloat(Constant::SFXVolume, 0.5f);
  }

  for (Currency currency : {Currency::Coin, Currency::Gem, Currency::Metal}) {
    const std::string_view key = BalanceKey(currency);
    const int32_t balance = store.GetInt(key);
    // Zero is a valid balance and stays; -5, for example, becomes 1999999999.
    if (balance < 0) {
      engine::LogWarning("negative balance " + std::to_string(balance) + " under " +
                         std::string(key) + " repaired to " + std::to_string(MAX_ITEM_COUNT));
      store.SetInt(key, MAX_ITEM_COUNT);
    }
  }
}

}  // namespace game
