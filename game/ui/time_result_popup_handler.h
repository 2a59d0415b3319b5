#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/text.h"

namespace game {

/// The result of a time battle; it also keeps the best damage ever dealt.
class TimeResultPopupHandler : public engine::Component {
  SCRAPLINE_COMPONENT(TimeResultPopupHandler)

 public:
  // Editor-set.
  engine::Ref<engine::Text> newRecordText;  ///< shown only for a new record
  engine::Ref<engine::Text> recordText;
  engine::Ref<engine::Text> prevRecordText;
  engine::Ref<engine::Text> coinText;
  /// The damage of this battle and the best before it, {0} the number ("대미지: {0}").
  std::string recordFormat;
  std::string prevRecordFormat;

  void DeclareFields(engine::FieldList& f) override;

  /// Fills the popup for a battle that dealt `record` damage and won `coin` coins. A record
  /// above the stored best replaces it (an equal one does not); the previous-record text
  /// shows the best from before this battle. Showing the popup is the main screen's part.
  void Show(int64_t record, int32_t coin);
};

}  // namespace game
