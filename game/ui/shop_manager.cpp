/*
 * Exchanges gems for coins at fixed rates: an id selects a table row, the gems are debited, and
 * only a successful debit leads to the credit and the refreshed balances.
 */
#include "game/ui/shop_manager.h"

#include <array>

#include "engine/platform/log.h"
#include "game/core/currency.h"
#include "game/ui/main_ui_manager.h"

namespace game {

namespace {

// Gems, then coins. Rows pair by position with coinpack1 to coinpack5, so "coinpack_03" takes 800
// gems and gives 1000000 coins; reordering them changes what each button sells.
constexpr std::array<GoldPack, 5> PACKS{{
    {100, 100000},
    {250, 300000},
    {800, 1000000},
    {3000, 5000000},
    {5000, 10000000},
}};

}  // namespace

GoldPack FirstGoldPack() {
  return PACKS[0];
}

void ShopManager::PurchaseGoldPack(std::string_view id) {
  const std::array<const std::string*, 5> ids{&coinpack1, &coinpack2, &coinpack3, &coinpack4,
                                              &coinpack5};
  GoldPack pack{0, 0};
  for (size_t i = 0; i < ids.size(); ++i) {
    if (*ids[i] == id) {
      pack = PACKS[i];
      break;
    }
  }
  if (pack.gems == 0 && pack.coins == 0) {
    engine::LogWarning("shop: no gold pack '" + std::string(id) + "'");
  }
  MainUIManager* ui = MainUIManager::instance.Get();
  if (!TryDebit(Currency::Gem, pack.gems)) {
    if (ui) {
      ui->ShowWarning(Warning::LackOfGem);
    }
    return;
  }
  Credit(Currency::Coin, pack.coins);
  if (ui) {
    ui->UpdateCoinText();
    ui->UpdateGemText();
  }
}

}  // namespace game
