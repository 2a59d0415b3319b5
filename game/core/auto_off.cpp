/*
 * Queues Disable on activation with the delay from timeToLive, and withdraws it by the same method
 * pointer on deactivation, so no old timer reaches a later activation.
 */
#include "game/core/auto_off.h"

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "game/core/limits.h"

namespace game {

void AutoOff::DeclareFields(engine::FieldList& f) {
  f.Field("timeToLive", timeToLive).Range(0, MAX_EFFECT_SECONDS);
}

void AutoOff::Disable() {
  GetEntity().SetActive(false);
}

void AutoOff::OnActivate() {
  CallLater(&AutoOff::Disable, timeToLive);
}

void AutoOff::OnDeactivate() {
  CancelCalls(&AutoOff::Disable);
}

}  // namespace game
