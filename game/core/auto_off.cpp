#include "game/core/auto_off.h"

#include "engine/object/entity.h"

namespace game {

void AutoOff::DeclareFields(engine::FieldList& f) {
  f.Field("timeToLive", timeToLive);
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
