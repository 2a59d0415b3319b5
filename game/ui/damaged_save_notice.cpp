#include "game/ui/damaged_save_notice.h"

#include "engine/core/object/fields.h"
#include "engine/store/store.h"

namespace game {

void DamagedSaveNotice::DeclareFields(engine::FieldList& f) {
  f.Field("notice", notice);
}

void DamagedSaveNotice::OnFirstRun() {
  // Once per run: the main screen is built again after every visit to the metal screen.
  if (shown || !engine::Store::HasCurrent() || engine::Store::Current().DamagedCopy().empty()) {
    return;
  }
  if (engine::Entity* panel = notice.Get()) {
    shown = true;
    panel->SetActive(true);
  }
}

}  // namespace game
