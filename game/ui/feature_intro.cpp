/*
 * Each activation checks the flag under `seenKey` and, while it is not 1, sends `text` to the main
 * screen's hint line.
 */
#include "game/ui/feature_intro.h"

#include "engine/core/object/fields.h"
#include "engine/store/store.h"
#include "game/ui/main_ui_manager.h"

namespace game {

void FeatureIntro::DeclareFields(engine::FieldList& f) {
  f.Field("seenKey", seenKey);
  f.Field("text", text);
}

void FeatureIntro::OnActivate() {
  engine::Store& store = engine::Store::Current();
  MainUIManager* screen = MainUIManager::instance.Get();
  // Without a main screen nothing is stored, so the line can still be shown at a later activation.
  if (seenKey.empty() || text.empty() || !screen || store.GetInt(seenKey) == 1) {
    return;
  }
  store.SetInt(seenKey, 1);
  screen->ShowHint(text);
}

}  // namespace game
