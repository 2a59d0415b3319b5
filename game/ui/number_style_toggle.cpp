/*
 * Mirrors the stored number style in a toggle. A change is stored before the receivers are asked
 * to rewrite their amounts, because the rewriting has to find the new style.
 */
#include "game/ui/number_style_toggle.h"

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/ui/ui_event.h"
#include "game/core/amount_text.h"

namespace game {

void NumberStyleToggle::DeclareFields(engine::FieldList& f) {
  f.Field("toggle", toggle);
}

void NumberStyleToggle::OnFirstRun() {
  engine::Toggle* t = toggle.Get();
  if (!t) {
    return;
  }
  // Set silently so that listeners connected elsewhere do not take it for a change by the player.
  t->SetIsOnSilently(UsesKoreanUnits());
  engine::Ref<NumberStyleToggle> self(this);
  t->changed.Connect([self](bool on) {
    if (self) {
      self->Changed(on);
    }
  });
}

void NumberStyleToggle::Changed(bool on) {
  SetUsesKoreanUnits(on);
  // Rows of closed menus are rewritten too, so that they read right when opened.
  for (auto* receiver : GetWorld().FindComponents<engine::UiActionReceiver>(true)) {
    receiver->OnUiAction(REFRESH_AMOUNTS_ACTION, engine::UiActionValue{});
  }
}

}  // namespace game
