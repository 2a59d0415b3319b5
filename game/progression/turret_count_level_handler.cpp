/*
 * Sells one turret of a kind, running every refusal check before the balance is touched.
 * OnPurchase reserves nothing: it finds a free position, debits the price and hands that position
 * to the turret manager, whose creation of the turret is what raises the count read as this
 * handler's level.
 */
#include "game/progression/turret_count_level_handler.h"

#include <optional>

#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/currency.h"
#include "game/core/game_manager.h"
#include "game/core/main_screen.h"
#include "game/turret/turret_manager.h"
#include "game/turret/turret_mover.h"

namespace game {

void TurretCountLevelHandler::DeclareFields(engine::FieldList& f) {
  LevelHandler::DeclareFields(f);
  f.Field("number", number);
  f.Field("isLegend", isLegend);
}

bool TurretCountLevelHandler::IsMaxCount() const {
  const engine::Store& store = engine::Store::Current();
  // Widened to 64 bits so that adding two 32-bit counts cannot overflow.
  const int64_t owned = int64_t{store.GetInt(Constant::TurretCountData)} +
                        store.GetInt(Constant::LegendTurretCountData);
  return owned >= store.GetInt(Constant::PlayerMaxTurretCountData);
}

bool TurretCountLevelHandler::IsAboveLevel() const {
  // Legend kind 3 compares against 4, so player level 5 passes and level 4 does not. The widening
  // keeps number + 1 from overflowing.
  return int64_t{engine::Store::Current().GetInt(Constant::PlayerLevelData)} > int64_t{number} + 1;
}

namespace {

void ShowWarning(Warning warning) {
  if (MainScreen* ui = MainScreen::Current()) {
    ui->ShowWarning(warning);
  }
}

// A free place for the new turret, looked for before the price is taken.
std::optional<glm::vec3> FreePlace() {
  GameManager* manager = GameManager::instance.Get();
  TurretMover* mover = manager ? manager->GetEntity().GetComponent<TurretMover>() : nullptr;
  return mover ? mover->GetRandomEmptyPos() : std::nullopt;
}

}  // namespace

void TurretCountLevelHandler::OnPurchase() {
  if (isLegend && !IsAboveLevel()) {
    ShowWarning(Warning::IsBelowLevel);
    return;
  }
  if (IsMaxLevel()) {
    ShowWarning(Warning::IsMaxLevel);
    return;
  }
  if (IsMaxCount()) {
    ShowWarning(Warning::IsMaxCount);
    return;
  }
  TurretManager* turrets = TurretManager::instance.Get();
  // Without a turret manager the place stays empty, so the refusal below also guarantees that
  // turrets is not null when the turret is created.
  const std::optional<glm::vec3> place = turrets ? FreePlace() : std::nullopt;
  if (!place) {
    // A full field counts as the limit: nothing is paid for a turret that cannot be placed.
    ShowWarning(Warning::IsMaxCount);
    return;
  }
  // Comes last among the checks because it takes the money when it succeeds; no refusal may follow
  // it.
  if (!TryDebit(PaymentCurrency(), Price())) {
    ShowWarning(Warning::LackOfMetal);
    return;
  }
  // Must run before UpdateMainUI, which would otherwise show the count and price from before the
  // purchase.
  turrets->CreateTurret(number, isLegend, *place);
  UpdateMainUI();
  if (MainScreen* ui = MainScreen::Current()) {
    ui->CloseAllMenu();
  }
}

}  // namespace game
