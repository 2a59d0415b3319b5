/*
 * Writes one of two editor-set messages to the end panel's text, chosen by whether the battle had
 * a turret; without a text it does nothing.
 */
#include "game/ui/battle_end_panel_handler.h"
#include "engine/core/object/fields.h"

namespace game {

void BattleEndPanelHandler::DeclareFields(engine::FieldList& f) {
  f.Field("messageText", messageText);
  f.Field("endMessage", endMessage);
  f.Field("noTurretMessage", noTurretMessage);
}

void BattleEndPanelHandler::ShowMessage(bool hadTurret) {
  if (engine::Text* text = messageText.Get()) {
    text->SetText(hadTurret ? endMessage : noTurretMessage);
  }
}

}  // namespace game
