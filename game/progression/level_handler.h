#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object/component.h"
#include "engine/core/object/enum_names.h"
#include "engine/core/object/fields.h"
#include "engine/core/object/ref.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "game/core/currency.h"
#include "game/core/purchasable.h"
#include "game/core/warning.h"

namespace game {

/// One purchasable upgrade: a level kept in the store under `dataKey`, turned into a value
/// and a price by straight-line curves, paid in one currency, shown in a row of labels.
/// Nothing is cached: every property reads the store again.
class LevelHandler : public engine::Component, public engine::UiActionReceiver, public Purchasable {
  SCRAPLINE_COMPONENT(LevelHandler)

 public:
  enum class Payment : int32_t { Coin = 0, Gem = 1, Metal = 2 };
  SCRAPLINE_NESTED_ENUM(Payment, "Coin", "Gem", "Metal")

  // Editor-set, in declaration order.
  std::string dataKey;  ///< store key of the level (32-bit int; absent is level 0)
  Payment payment = Payment::Coin;
  bool useInt = true;  ///< the info label shows the value truncated to an integer
  float minValue = 0.0f;
  float maxValue = 0.0f;
  int32_t minLevel = 0;  ///< not read by any operation
  int32_t maxLevel = 0;
  int32_t minPrice = 0;
  int32_t maxPrice = 0;
  engine::Ref<engine::Text> levelText;  ///< optional
  engine::Ref<engine::Text> infoText;   ///< optional
  engine::Ref<engine::Text> priceText;  ///< optional
  std::string infoTextFormat;           ///< composite format with one placeholder {0}

  void DeclareFields(engine::FieldList& f) override;

  /// The stored level; 0 when absent.
  int32_t Level() const;
  /// The value curve at `Level`.
  float Value() const;
  /// The price of the next level: the price curve at `Level`.
  int32_t Price() const;
  /// The balance key of `payment`.
  std::string PlayerDataString() const;
  /// The balance of `payment`.
  int32_t PlayerData() const;
  bool CanPurchase() const;
  /// Level == maxLevel exactly; a level above it is not the maximum.
  bool IsMaxLevel() const;
  /// Whether buying this level changes how many turrets the player may own.
  bool DoesChangePlayerMaxTurretCount() const;

  /// Buys one level: refused with a warning at the maximum or without the balance.
  virtual void OnPurchase();
  /// Rewrites the price in the number style the player chose.
  void RefreshAmounts();
  /// A purchase button of the row can be bound in scene data to "OnPurchase" (a subclass's
  /// purchase runs through the virtual slot).
  SCRAPLINE_UI_ACTIONS(LevelHandler, OnPurchase, RefreshAmounts)
  /// Refreshes the row on the main screen (level, info and price labels, balances, turrets).
  virtual void UpdateMainUI();
  /// The row's own labels from the store as its screen shows them, and nothing else.
  virtual void ShowRow();
  /// Refreshes the row on the metal screen.
  virtual void UpdateMetalCreateUI();

  // Purchase feedback.
  bool CanAfford() const override { return CanPurchase(); }
  int64_t PurchaseCount() const override { return Level(); }
  /// "15 → 18": the value now and after the next level, written as the info label writes
  /// it; empty at the maximum level.
  std::string NextValueText() const override;
  bool IsDone() const override { return IsMaxLevel(); }

  /// The currency that `payment` names.
  Currency PaymentCurrency() const { return static_cast<Currency>(payment); }

 protected:
  /// Listens for the row's level in the store.
  void OnCreate() override;
  void OnActivate() override;

  /// The info label's text for the current value.
  std::string InfoText() const;
  /// The warning for a balance that does not cover the price.
  Warning LackWarning() const;
};

}  // namespace game
