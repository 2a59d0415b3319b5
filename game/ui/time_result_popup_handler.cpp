/*
 * Fills the result popup of a time battle and updates the stored best. Show reads the old best,
 * stores the new one if it is higher, then writes whichever texts are set.
 */
#include "game/ui/time_result_popup_handler.h"

#include <string>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "game/core/format.h"
#include "game/core/time_record.h"

namespace game {

void TimeResultPopupHandler::DeclareFields(engine::FieldList& f) {
  f.Field("newRecordText", newRecordText);
  f.Field("recordText", recordText);
  f.Field("prevRecordText", prevRecordText);
  f.Field("coinText", coinText);
  f.Field("recordFormat", recordFormat);
  f.Field("prevRecordFormat", prevRecordFormat);
}

void TimeResultPopupHandler::Show(int64_t record, int32_t coin) {
  // Read before the write below, so the popup can still show the old best: with 500 stored and a
  // record of 700, 700 is stored and 500 shown as previous.
  const int64_t prev = ReadTimeRecord();
  const bool isNew = prev < record;
  if (isNew) {
    WriteTimeRecord(record);
  }
  if (engine::Text* mark = newRecordText.Get()) {
    // Also called with false, which hides a mark left from an earlier result.
    mark->GetEntity().SetActive(isNew);
  }
  if (engine::Text* t = recordText.Get()) {
    t->SetText(Format(recordFormat, record));
  }
  if (engine::Text* t = prevRecordText.Get()) {
    t->SetText(Format(prevRecordFormat, prev));
  }
  if (engine::Text* t = coinText.Get()) {
    t->SetText(FormatNumber(static_cast<int64_t>(coin)));
  }
}

}  // namespace game
