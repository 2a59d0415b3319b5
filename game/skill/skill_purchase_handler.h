#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "game/core/purchasable.h"

namespace game {

/// The one-time gem purchase that unlocks a skill. Shown while the skill is not bought; gone for
/// good once it is (its key then holds 1, which the main screen reads to make the skill's
/// button usable in battle).
class SkillPurchaseHandler : public engine::Component,
                             public engine::UiActionReceiver,
                             public Purchasable {
  SCRAPLINE_COMPONENT(SkillPurchaseHandler)

 public:
  // Editor-set.
  std::string dataKey;  ///< the skill's purchase key in the store
  int32_t price = 0;    ///< gems
  engine::Ref<engine::Text> priceText;

  void DeclareFields(engine::FieldList& f) override;
  /// Rewrites the price in the number style the player chose.
  void RefreshAmounts();
  /// The button is bound in scene data to "OnPurchase".
  SCRAPLINE_UI_ACTIONS(SkillPurchaseHandler, OnPurchase, RefreshAmounts)

  void UpdatePriceText();
  /// Pays `price` gems and stores the purchase; without enough gems shows the gem warning and
  /// changes nothing.
  void OnPurchase();

  /// The skill was bought already.
  bool IsPurchased() const;

  bool CanAfford() const override;
  int64_t PurchaseCount() const override { return IsPurchased() ? 1 : 0; }

 protected:
  /// Shows the price; hides its own object when the skill was bought already.
  void OnActivate() override;
};

}  // namespace game
