/*
 * Writes the stored player level to the popup's text; the level is read when Show runs, so it must
 * be saved before the call.
 */
#include "game/ui/level_up_popup_handler.h"

#include "engine/core/object/fields.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/format.h"

namespace game {

void LevelUpPopupHandler::DeclareFields(engine::FieldList& f) {
  f.Field("levelText", levelText);
}

void LevelUpPopupHandler::Show() {
  if (engine::Text* text = levelText.Get()) {
    text->SetText(FormatNumber(
        static_cast<int64_t>(engine::Store::Current().GetInt(Constant::PlayerLevelData))));
  }
}

}  // namespace game
