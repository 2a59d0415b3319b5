/*
 * Keeps a list of turrets and raises their health on each frame and on each press. UpdateTurrets
 * has to find some first, since both paths check HasTurrets.
 */
#include "game/turret/turret_healer.h"

#include <climits>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "game/turret/turret.h"

namespace game {

void TurretHealer::DeclareFields(engine::FieldList& f) {
  f.Field("healAmount", healAmount);
}

void TurretHealer::UpdateTurrets() {
  std::vector<engine::Ref<Turret>> found;
  for (engine::Entity* e : GetWorld().FindWithTag("Player")) {
    if (Turret* t = e->GetComponent<Turret>()) {
      found.emplace_back(t);
    }
  }
  if (!found.empty()) {
    turrets = std::move(found);
  }
}

void TurretHealer::HealTurrets(int32_t amount) {
  if (!turrets) {
    return;
  }
  for (const engine::Ref<Turret>& ref : *turrets) {
    if (Turret* t = ref.Get()) {
      // Summed in 64 bits so that a large amount cannot overflow before SetHealth() caps it.
      const int64_t raised = int64_t{t->CurrentHealth()} + amount;
      t->SetHealth(static_cast<int32_t>(raised > INT32_MAX ? INT32_MAX : raised));
    }
  }
}

void TurretHealer::OnFrame() {
  if (HasTurrets()) {
    // The amount is per frame: 1 at 60 frames a second is 60 health a second.
    HealTurrets(healAmount);
  }
}

void TurretHealer::OnPointerDown(const engine::PointerEventData&) {
  if (HasTurrets()) {
    HealTurrets(healAmount);
  }
}

}  // namespace game
