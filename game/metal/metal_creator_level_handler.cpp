/*
 * Sells metal creators on the metal screen: a purchase passes the level cap, the balance check and
 * the search for a free place before anything is paid, then has MetalManager make and count the
 * creator. Each refusal returns early, so OnPurchase refreshes the row only after a completed
 * purchase.
 */
#include "game/metal/metal_creator_level_handler.h"

#include <limits>

#include "engine/core/object/entity.h"
#include "engine/platform/log.h"
#include "game/core/currency.h"
#include "game/metal/metal_create_ui_manager.h"
#include "game/metal/metal_manager.h"

namespace game {

namespace {

void ShowMetalWarning(Warning warning) {
  if (MetalCreateUIManager* ui = MetalCreateUIManager::instance.Get()) {
    ui->ShowWarning(warning);
  }
}

}  // namespace

void MetalCreatorLevelHandler::DeclareFields(engine::FieldList& f) {
  LevelHandler::DeclareFields(f);
  f.Field("text", text);
}

void MetalCreatorLevelHandler::OnPurchase() {
  const int32_t level = Level();
  // The second test protects the count: CreateMetalCreator stores it plus one, which would
  // overflow at the 32-bit maximum.
  if (level == maxLevel || level == std::numeric_limits<int32_t>::max()) {
    ShowMetalWarning(Warning::IsMaxLevel);
    return;
  }
  if (!CanPurchase()) {
    // The creator row always speaks of metal, whatever it is paid with.
    ShowMetalWarning(Warning::LackOfMetal);
    return;
  }
  MetalManager* manager = MetalManager::instance.Get();
  if (!manager) {
    engine::LogError("no metal manager; the creator is not bought");
    return;
  }
  // The place is found before paying, so a full ground costs nothing.
  if (!manager->FindCreatorPlace()) {
    engine::LogWarning("the ground has no free place for another creator; nothing is bought");
    ShowMetalWarning(Warning::IsMaxLevel);
    return;
  }
  if (!TryDebit(PaymentCurrency(), Price()) || !manager->CreateMetalCreator()) {
    return;
  }
  UpdateMetalCreateUI();
}

void MetalCreatorLevelHandler::UpdateMetalCreateUI() {
  // The base labels are written first, since the maximum overrides them below.
  LevelHandler::UpdateMetalCreateUI();
  if (!IsMaxLevel()) {
    return;
  }
  if (engine::Text* label = text.Get()) {
    label->SetText("MAX");
  }
  if (engine::Text* label = priceText.Get()) {
    label->GetEntity().SetActive(false);
  }
}

}  // namespace game
