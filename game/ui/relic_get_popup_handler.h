#pragma once

#include <string>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progression/relic.h"

namespace game {

/// The popup naming the relic a draw obtained, with its picture.
class RelicGetPopupHandler : public engine::Component {
  SCRAPLINE_COMPONENT(RelicGetPopupHandler)

 public:
  // Editor-set.
  engine::Ref<engine::Image> relicImage;
  engine::Ref<engine::Text> relicText;
  /// One picture per relic, in `Relic` order.
  std::vector<engine::Ref<engine::Image>> relicSprites;
  /// Where each relic's name is written, in `Relic` order: the name label of its menu row.
  std::vector<engine::Ref<engine::Text>> relicNameTexts;
  /// The popup's text, {0} the relic's name ("<color=#42FF48>{0}</color>를 획득하였습니다!").
  std::string gotFormat;

  void DeclareFields(engine::FieldList& f) override;

  /// Fills the popup for `relic` (showing it is the main screen's part): its picture and
  /// its name in `gotFormat`.
  void Show(Relic relic);

  /// The shown name of `relic`: empty for a value outside the ten, and (logged) for one the
  /// scene data does not name.
  std::string ShownName(Relic relic) const;
};

}  // namespace game
