#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object/component.h"
#include "engine/ui/ui_event.h"

namespace game {

/// The coin exchange of the shop panel: gems turned into coins in five fixed packs.
class ShopManager : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(ShopManager)

 public:
  /// Scene data binds an exchange button to the action "PurchaseGoldPack:" followed by the
  /// pack's option id, e.g. "PurchaseGoldPack:coinpack_01".
  static constexpr std::string_view PURCHASE_ACTION = "PurchaseGoldPack:";

  // The option ids of the five packs (not editor-set).
  std::string coinpack1 = "coinpack_01";
  std::string coinpack2 = "coinpack_02";
  std::string coinpack3 = "coinpack_03";
  std::string coinpack4 = "coinpack_04";
  std::string coinpack5 = "coinpack_05";

  bool OnUiAction(std::string_view action, const engine::UiActionValue& value) override;

  /// Pays the gems of pack `id` for its coins (coins stop at the currency ceiling). Too few
  /// gems show the gem warning and change nothing. An unknown id pays and gets nothing.
  void PurchaseGoldPack(std::string_view id);
};

}  // namespace game
