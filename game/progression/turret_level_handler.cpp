/*
 * Connects an upgrade row's three buttons to their purchases and passes new attack and range
 * levels on to turrets already placed. The binding is made in OnFirstRun; after that a click runs
 * the purchase and then, for attack and range, walks the turret manager's list so that each turret
 * works out its own figure again.
 */
#include "game/progression/turret_level_handler.h"

#include "game/turret/turret.h"
#include "game/turret/turret_manager.h"

namespace game {

void TurretLevelHandler::DeclareFields(engine::FieldList& f) {
  f.Field("countLevelHandler", countLevelHandler);
  f.Field("attackLevelHandler", attackLevelHandler);
  f.Field("rangeLevelHandler", rangeLevelHandler);
  f.Field("createButton", createButton);
  f.Field("attackButton", attackButton);
  f.Field("rangeButton", rangeButton);
}

namespace {

// Runs `op` on the level handler if it still exists when the button is clicked.
template <class Handler>
void BindPurchase(engine::Button* button, const engine::Ref<Handler>& handler) {
  if (!button) {
    return;
  }
  button->clicked.Connect([target = handler] {
    if (Handler* h = target.Get()) {
      h->OnPurchase();  // through the virtual slot
    }
  });
}

}  // namespace

void TurretLevelHandler::OnFirstRun() {
  engine::Ref<TurretLevelHandler> self = this;
  BindPurchase(createButton.Get(), countLevelHandler);
  BindPurchase(attackButton.Get(), attackLevelHandler);
  if (engine::Button* attack = attackButton.Get()) {
    // Connected after the purchase, so a level raised by it is already there when the turrets read
    // it. This listener does not look at the outcome: after a refused purchase the turrets simply
    // work from the unchanged level.
    attack->clicked.Connect([self] {
      if (TurretLevelHandler* row = self.Get()) {
        row->UpdateTurretsAttack();
      }
    });
  }
  BindPurchase(rangeButton.Get(), rangeLevelHandler);
  if (engine::Button* range = rangeButton.Get()) {
    range->clicked.Connect([self] {
      if (TurretLevelHandler* row = self.Get()) {
        row->UpdateTurretsRange();
      }
    });
  }
}

void TurretLevelHandler::UpdateTurretsAttack() {
  // Without a turret manager there are no turrets to update.
  if (const TurretManager* manager = TurretManager::instance.Get()) {
    for (Turret* t : manager->GetTurrets()) {
      t->SetWeaponDamage();
    }
  }
}

void TurretLevelHandler::UpdateTurretsRange() {
  if (const TurretManager* manager = TurretManager::instance.Get()) {
    for (Turret* t : manager->GetTurrets()) {
      t->SetRange();
    }
  }
}

}  // namespace game
