/*
 * Turns a press on the tap target into progress for the metal creators. The first run collects the
 * creators by tag into a list of references, and each press walks that list, so a creator that
 * appears later gets nothing until UpdateCreators runs again.
 */
#include "game/metal/turret_metal_creator_helper.h"

#include <algorithm>
#include <limits>

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "game/metal/turret_metal_creator.h"

namespace game {

namespace {
constexpr std::string_view CREATOR_TAG = "Creator";
}  // namespace

void TurretMetalCreatorHelper::DeclareFields(engine::FieldList& f) {
  f.Field("helpAmount", helpAmount);
}

void TurretMetalCreatorHelper::OnDestroy() {
  // Another helper may have taken over the shared reference since; it must stay registered when
  // this one goes.
  if (instance.Get() == this) {
    instance.Reset();
  }
}

void TurretMetalCreatorHelper::UpdateCreators() {
  creators.clear();
  for (engine::Entity* object : GetWorld().FindWithTag(CREATOR_TAG)) {
    if (auto* creator = object->GetComponent<TurretMetalCreator>()) {
      creators.emplace_back(creator);
    }
  }
}

void TurretMetalCreatorHelper::CreateMetals(int32_t amount) {
  for (const engine::Ref<TurretMetalCreator>& ref : creators) {
    if (TurretMetalCreator* creator = ref.Get()) {
      // Summed in 64 bits because a 32-bit sum could overflow: 2147483647 + 1 is clamped back to
      // 2147483647, and a negative sum becomes 0.
      const int64_t next = static_cast<int64_t>(creator->CurrentAmount()) + amount;
      creator->SetAmount(
          static_cast<int32_t>(std::clamp<int64_t>(next, 0, std::numeric_limits<int32_t>::max())));
    }
  }
}

void TurretMetalCreatorHelper::OnPointerDown(const engine::PointerEventData&) {
  if (!creators.empty()) {
    CreateMetals(helpAmount);
  }
}

}  // namespace game
