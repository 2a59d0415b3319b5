/*
 * Fills the relic popup from scene lists indexed by the relic's numeric value. Picture and name
 * are looked up separately, so a gap in one list does not stop the other from being shown.
 */
#include "game/ui/relic_get_popup_handler.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/log.h"
#include "game/core/format.h"

namespace game {

void RelicGetPopupHandler::DeclareFields(engine::FieldList& f) {
  f.Field("relicImage", relicImage);
  f.Field("relicText", relicText);
  f.Field("relicSprites", relicSprites);
  f.Field("relicNameTexts", relicNameTexts);
  f.Field("gotFormat", gotFormat);
}

void RelicGetPopupHandler::Show(Relic relic) {
  const auto index = static_cast<int32_t>(relic);
  const bool known = index >= 0 && static_cast<size_t>(index) < relicSprites.size();
  // A relic outside the list or an unset entry gives null, and the image then keeps the picture it
  // had.
  const engine::Image* picture = known ? relicSprites[static_cast<size_t>(index)].Get() : nullptr;
  if (engine::Image* image = relicImage.Get(); image && picture) {
    image->ShowPicture(*picture);
  }
  if (engine::Text* label = relicText.Get()) {
    label->SetText(Format(gotFormat, ShownName(relic)));
  }
}

std::string RelicGetPopupHandler::ShownName(Relic relic) const {
  const auto index = static_cast<int32_t>(relic);
  // Tested before indexing; Relic::Count is the end marker and counts as outside.
  if (index < 0 || index >= static_cast<int32_t>(Relic::Count)) {
    return {};
  }
  const engine::Text* label = static_cast<size_t>(index) < relicNameTexts.size()
                                  ? relicNameTexts[static_cast<size_t>(index)].Get()
                                  : nullptr;
  // Reached both for a list that is too short and for an unset entry. Show then writes gotFormat
  // with an empty name.
  if (!label) {
    engine::LogWarning("relic popup: no name for relic " + std::to_string(index) +
                       " in the scene data's relicNameTexts");
    return {};
  }
  return label->GetText();
}

}  // namespace game
