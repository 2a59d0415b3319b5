/*
 * Buys a level of one relic and redraws its row to show whether the relic is owned. OnPurchase
 * takes the price first and writes the raised level second, so the turret limit, the row and the
 * popup that follow all work from the new level. ShowRow lays the owned look over the base row,
 * then has the metal manager and the main screen refresh figures that lie outside the row.
 */
#include "game/progression/relic_level_handler.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/object/entity.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/currency.h"
#include "game/core/main_screen.h"
#include "game/metal/metal_manager.h"
#include "game/progression/max_turret_count.h"

namespace game {

namespace {

// The image a button draws its look on: its target visual when that is an image, else the
// first image on the button's own object.
engine::Image* ButtonImage(engine::Button& button) {
  // The cast gives null both for an unset target and for one that is not an image, so either falls
  // through to the search on the button's own object.
  if (auto* image = dynamic_cast<engine::Image*>(button.targetVisual.Get())) {
    return image;
  }
  return button.GetEntity().GetComponent<engine::Image>();
}

}  // namespace

void RelicLevelHandler::DeclareFields(engine::FieldList& f) {
  LevelHandler::DeclareFields(f);
  f.Field("relic", relic);
  f.Field("button", button);
  f.Field("redButtonSprite", redButtonSprite);
  f.Field("greenButtonSprite", greenButtonSprite);
  f.Field("notOwnedText", notOwnedText);
}

void RelicLevelHandler::OnPurchase() {
  // Level() + 1 below would overflow a 32-bit integer, so the purchase stops here, before anything
  // is debited.
  if (Level() == std::numeric_limits<int32_t>::max()) {
    engine::LogWarning("level under " + dataKey + " cannot grow further");
    return;
  }
  MainScreen* ui = MainScreen::Current();
  if (!TryDebit(PaymentCurrency(), Price())) {
    // A relic is always refused as a lack of gems, whatever currency pays for it.
    if (ui) {
      ui->ShowWarning(Warning::LackOfGem);
    }
    return;
  }
  engine::Store::Current().SetInt(dataKey, Level() + 1);
  // Has to follow the store write, because the limit is worked out from the stored apple level.
  if (DoesChangePlayerMaxTurretCount()) {
    UpdatePlayerMaxTurretCountByRelic();
    if (ui) {
      ui->UpdateTurretCountText();
    }
  }
  UpdateMainUI();
  ShowGetPopup();
}

void RelicLevelHandler::ShowRow() {
  LevelHandler::ShowRow();
  const bool owned = Level() != 0;
  const engine::Image* picture = owned ? greenButtonSprite.Get() : redButtonSprite.Get();
  engine::Image* image = button ? ButtonImage(*button) : nullptr;
  if (image && picture) {
    image->ShowPicture(*picture);
  }
  // The warning is logged once per handler, since the row can be redrawn many times.
  if (!owned) {
    if (engine::Text* label = levelText.Get(); label && !notOwnedText.empty()) {
      label->SetText(notOwnedText);
    } else if (label && !loggedMissingText_) {
      loggedMissingText_ = true;
      engine::LogWarning("relic row " + dataKey +
                         ": no notOwnedText in the scene data; the level label is left as it is");
    }
  }
  if (MetalManager* metal = MetalManager::instance.Get()) {
    metal->UpdateAmountPerMetal();
  }
  if (MainScreen* ui = MainScreen::Current()) {
    ui->UpdateTurretCountText();
  }
}

void RelicLevelHandler::ShowGetPopup() {
  if (MainScreen* ui = MainScreen::Current()) {
    ui->ShowRelicGetPopup(relic);
  }
}

}  // namespace game
