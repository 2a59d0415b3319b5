/*
 * Drives one upgrade row whose level lives in the store under `dataKey`, with value and price
 * derived from it through LevelCurve. A purchase checks the maximum, debits the balance, stores
 * the raised level and then refreshes the labels, in that order. Redrawing goes through the
 * virtual ShowRow, so a subclass such as the metal creator row can draw itself differently. A
 * store listener redraws the row when its level changes elsewhere.
 */
#include "game/progression/level_handler.h"

#include <limits>

#include "engine/core/object/entity.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "engine/store/store_listeners.h"
#include "game/core/amount_text.h"
#include "game/core/constant.h"
#include "game/core/format.h"
#include "game/core/limits.h"
#include "game/core/main_screen.h"
#include "game/core/numbers.h"
#include "game/metal/metal_create_ui_manager.h"
#include "game/progression/level_curve.h"
#include "game/progression/max_turret_count.h"
#include "game/turret/turret_manager.h"

namespace game {

namespace {

void ShowMainWarning(Warning warning) {
  if (MainScreen* ui = MainScreen::Current()) {
    ui->ShowWarning(warning);
  }
}

// Both currency panels show the three balances; refresh the one this handler pays with.
template <class Ui>
void UpdatePaymentText(Ui& ui, LevelHandler::Payment payment) {
  // Works for MainScreen and MetalCreateUIManager alike, since the template needs only these three
  // update methods.
  switch (payment) {
    case LevelHandler::Payment::Coin:
      ui.UpdateCoinText();
      break;
    case LevelHandler::Payment::Gem:
      ui.UpdateGemText();
      break;
    case LevelHandler::Payment::Metal:
      ui.UpdateMetalText();
      break;
  }
}

}  // namespace

void LevelHandler::DeclareFields(engine::FieldList& f) {
  f.Field("dataKey", dataKey);
  f.Field("payment", payment);
  f.Field("useInt", useInt);
  f.Field("minValue", minValue);
  f.Field("maxValue", maxValue);
  f.Field("minLevel", minLevel).Range(0, MAX_LEVEL);
  // Starts at 1 because LevelCurve treats a `maxLevel` of 0 as a single point that is reached at
  // once.
  f.Field("maxLevel", maxLevel).Range(1, MAX_LEVEL);
  f.Field("minPrice", minPrice).Range(0, MAX_ITEM_COUNT);
  f.Field("maxPrice", maxPrice).Range(0, MAX_ITEM_COUNT);
  f.Field("levelText", levelText);
  f.Field("infoText", infoText);
  f.Field("priceText", priceText);
  f.Field("infoTextFormat", infoTextFormat);
}

// Read from the store on each call and never cached here, so value, price and the maximum check
// follow a write at once.
int32_t LevelHandler::Level() const {
  return engine::Store::Current().GetInt(dataKey);
}

float LevelHandler::Value() const {
  return LevelCurve::Value(Level(), maxLevel, minValue, maxValue);
}

// The cost of going from the current level to the next. With prices 100 to 1100 and `maxLevel` 10,
// level 5 sits at position 0.5 and costs 600.
int32_t LevelHandler::Price() const {
  return LevelCurve::Price(Level(), maxLevel, minPrice, maxPrice);
}

std::string LevelHandler::PlayerDataString() const {
  return std::string(BalanceKey(PaymentCurrency()));
}

int32_t LevelHandler::PlayerData() const {
  return Balance(PaymentCurrency());
}

bool LevelHandler::CanPurchase() const {
  return PlayerData() >= Price();
}

bool LevelHandler::IsMaxLevel() const {
  return Level() == maxLevel;
}

// Decided by the store key alone, so a row takes part through its `dataKey` without a separate
// flag.
bool LevelHandler::DoesChangePlayerMaxTurretCount() const {
  return dataKey == Constant::AttributeTurretCountData ||
         dataKey == Constant::RelicMysteriousAppleData;
}

Warning LevelHandler::LackWarning() const {
  switch (payment) {
    case Payment::Coin:
      return Warning::LackOfCoin;
    case Payment::Gem:
      return Warning::LackOfGem;
    case Payment::Metal:
      return Warning::LackOfMetal;
  }
  // Reached only if `payment` holds a value outside the three enumerators.
  return Warning::LackOfCoin;
}

void LevelHandler::OnPurchase() {
  const int32_t level = Level();
  if (level == maxLevel) {
    ShowMainWarning(Warning::IsMaxLevel);
    return;
  }
  if (level == std::numeric_limits<int32_t>::max()) {
    // One more level would not fit the stored integer.
    engine::LogWarning("level under " + dataKey + " cannot grow further");
    ShowMainWarning(Warning::IsMaxLevel);
    return;
  }
  // The price comes from the level still in the store, so the debit has to precede the write
  // below; a refused debit leaves the level as it was.
  if (!TryDebit(PaymentCurrency(), Price())) {
    ShowMainWarning(LackWarning());
    return;
  }
  engine::Store::Current().SetInt(dataKey, Level() + 1);
  // Runs after the new level is stored and before UpdateMainUI rewrites the turret count label.
  if (DoesChangePlayerMaxTurretCount()) {
    UpdatePlayerMaxTurretCount();
  }
  UpdateMainUI();
}

// With `useInt`, values 0 to 4 and `maxLevel` 8, level 3 goes from 1.5 to 2 and reads "1 → 2",
// while level 2 goes from 1 to 1.5 and reads "1.0 → 1.5".
std::string LevelHandler::NextValueText() const {
  const int32_t level = Level();
  // A level at or past the maximum has no next value, so the text is empty.
  if (level >= maxLevel || level == std::numeric_limits<int32_t>::max()) {
    return {};
  }
  const float now = LevelCurve::Value(level, maxLevel, minValue, maxValue);
  const float next = LevelCurve::Value(level + 1, maxLevel, minValue, maxValue);
  // Whole numbers as the info label writes them, unless a level's step is smaller than one:
  // "5 → 5" would hide what the level changes.
  if (useInt && TruncToInt(now) != TruncToInt(next)) {
    return Format("{0} → {1}", TruncToInt(now), TruncToInt(next));
  }
  if (useInt) {
    return Format("{0:F1} → {1:F1}", now, next);
  }
  return Format("{0} → {1}", now, next);
}

std::string LevelHandler::InfoText() const {
  if (useInt) {
    return Format(infoTextFormat, TruncToInt(Value()));
  }
  return Format(infoTextFormat, Value());
}

void LevelHandler::UpdateMainUI() {
  ShowRow();
  if (MainScreen* ui = MainScreen::Current()) {
    UpdatePaymentText(*ui, payment);
    ui->UpdateTurretCountText();
  }
  // Refreshed for every row that gets here, whatever its `dataKey`, and on plain activation as
  // well as after a purchase.
  if (TurretManager* turrets = TurretManager::instance.Get()) {
    turrets->UpdateTurretInfo();
  }
}

void LevelHandler::ShowRow() {
  const bool atMax = IsMaxLevel();
  if (engine::Text* label = levelText.Get()) {
    label->SetText(atMax ? std::string("MAX") : "LV." + std::to_string(Level()));
  }
  if (engine::Text* label = infoText.Get()) {
    label->SetText(InfoText());
  }
  if (engine::Text* label = priceText.Get()) {
    if (atMax) {
      label->GetEntity().SetActive(false);
    } else {
      label->SetText(FormatAmount(Price()));
    }
  }
}

// Writes the plain level and price even at the maximum; the metal creator row overrides this to
// show "MAX" there.
void LevelHandler::UpdateMetalCreateUI() {
  if (engine::Text* label = levelText.Get()) {
    label->SetText("LV." + std::to_string(Level()));
  }
  if (engine::Text* label = infoText.Get()) {
    label->SetText(InfoText());
  }
  if (engine::Text* label = priceText.Get()) {
    label->SetText(FormatAmount(Price()));
  }
  if (MetalCreateUIManager* ui = MetalCreateUIManager::instance.Get()) {
    UpdatePaymentText(*ui, payment);
  }
  if (MainScreen* ui = MainScreen::Current()) {
    ui->UpdateTurretCountText();
  }
}

void LevelHandler::OnCreate() {
  // The row shows its level again by the end of any frame in which the level changed, also
  // when the change came from elsewhere than its own button.
  engine::GetStoreListeners(GetWorld()).Listen(*this, [this](const engine::ChangedKeys& keys) {
    // A row without a key has no stored level to follow. Only the row is redrawn here, not the
    // balances or the turrets.
    if (!dataKey.empty() && keys.Contains(dataKey)) {
      ShowRow();
    }
  });
}

// Labels may be stale after the row was inactive, so everything is redrawn from the store.
void LevelHandler::OnActivate() {
  UpdateMainUI();
}

void LevelHandler::RefreshAmounts() {
  // Only the price is written as an amount; a row at its maximum keeps its price hidden.
  if (engine::Text* label = priceText.Get(); label && !IsMaxLevel()) {
    label->SetText(FormatAmount(Price()));
  }
}

}  // namespace game
