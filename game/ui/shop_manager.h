#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object/component.h"
#include "engine/ui/ui_actions.h"

namespace game {

/// One offer of the coin exchange: the gems paid and the coins received.
struct GoldPack {
  int32_t gems;
  int32_t coins;
};

/// The exchange's first (smallest) offer, "coinpack_01".
GoldPack FirstGoldPack();

/// The coin exchange of the shop panel: gems turned into coins in five fixed packs.
class ShopManager : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(ShopManager)

 public:
  // The option ids of the five packs (not editor-set).
  std::string coinpack1 = "coinpack_01";
  std::string coinpack2 = "coinpack_02";
  std::string coinpack3 = "coinpack_03";
  std::string coinpack4 = "coinpack_04";
  std::string coinpack5 = "coinpack_05";

  /// Pays the gems of pack `id` for its coins (coins stop at the currency ceiling). Too few
  /// gems show the gem warning and change nothing. An unknown id pays and gets nothing.
  void PurchaseGoldPack(std::string_view id);
  /// Scene data binds an exchange button to "PurchaseGoldPack:" followed by the pack's option
  /// id, e.g. "PurchaseGoldPack:coinpack_01".
  SCRAPLINE_UI_ACTIONS(ShopManager, PurchaseGoldPack)
};

}  // namespace game
