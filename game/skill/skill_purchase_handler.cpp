/*
 * Sells a skill once for gems: OnPurchase takes the price, stores 1 under dataKey and hides the
 * object, and OnActivate hides it again whenever a stored purchase is found.
 */
#include "game/skill/skill_purchase_handler.h"

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/amount_text.h"
#include "game/core/currency.h"
#include "game/core/format.h"
#include "game/core/main_screen.h"

namespace game {

void SkillPurchaseHandler::DeclareFields(engine::FieldList& f) {
  f.Field("dataKey", dataKey);
  f.Field("price", price);
  f.Field("priceText", priceText);
}

void SkillPurchaseHandler::RefreshAmounts() {
  UpdatePriceText();
}

bool SkillPurchaseHandler::IsPurchased() const {
  // Only the exact value 1 counts as bought, and a purchase without a key never does.
  return !dataKey.empty() && engine::Store::Current().GetInt(dataKey) == 1;
}

bool SkillPurchaseHandler::CanAfford() const {
  return Balance(Currency::Gem) >= price;
}

void SkillPurchaseHandler::OnActivate() {
  UpdatePriceText();
  if (IsPurchased()) {
    GetEntity().SetActive(false);
  }
}

void SkillPurchaseHandler::UpdatePriceText() {
  if (priceText) {
    // Widened to 64 bits because FormatAmount is given the same type as large balances.
    priceText->SetText(FormatAmount(int64_t{price}));
  }
}

void SkillPurchaseHandler::OnPurchase() {
  // Checked before any gems are taken, since without a key the purchase could not be recorded.
  if (dataKey.empty()) {
    engine::LogWarning("skill purchase '" + GetEntity().Name() + "' has no key; nothing is bought");
    return;
  }
  MainScreen* ui = MainScreen::Current();
  // The debit itself decides whether there are enough gems, so the purchase is stored only after
  // it has succeeded.
  if (!TryDebit(Currency::Gem, price)) {
    if (ui) {
      ui->ShowWarning(Warning::LackOfGem);
    }
    return;
  }
  if (ui) {
    ui->UpdateGemText();
  }
  engine::Store::Current().SetInt(dataKey, 1);
  GetEntity().SetActive(false);
}

}  // namespace game
