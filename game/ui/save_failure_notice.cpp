/*
 * Polls the current store every frame and activates the notice when saves fail, with one static
 * flag shared by all instances to prevent a repeat.
 */
#include "game/ui/save_failure_notice.h"

#include "engine/core/object/fields.h"
#include "engine/store/store.h"

namespace game {

void SaveFailureNotice::DeclareFields(engine::FieldList& f) {
  f.Field("notice", notice);
}

void SaveFailureNotice::OnFrame() {
  if (shown || !engine::Store::HasCurrent() || !engine::Store::Current().IsSaveFailing()) {
    return;
  }
  if (engine::Entity* panel = notice.Get()) {
    // Set only when a panel exists, so an instance without one leaves the notice to another.
    shown = true;
    panel->SetActive(true);
  }
}

}  // namespace game
