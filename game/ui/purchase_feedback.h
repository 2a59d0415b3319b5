#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/object/color.h"
#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/render/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class Purchasable;

/// What a purchase row shows beside the Parts' own labels: the price tinted while the balance
/// does not cover it (the button stays pressable, so the refusal and its warning still come),
/// a pop of the row and a sound after each purchase, and "15 → 18", the value now and after
/// the next purchase, in a label of its own. A row with nothing more to buy looks done: its
/// button takes `doneColor`, the currency icon goes and the done mark shows (a press still
/// answers with the maximum's warning).
class PurchaseFeedback : public engine::Component {
  SCRAPLINE_COMPONENT(PurchaseFeedback)

 public:
  // Editor-set.
  /// The object of the upgrade behind the row (a level row or a one-time purchase).
  engine::Ref<engine::Entity> purchase;
  engine::Ref<engine::Text> priceText;
  engine::Color payableColor{1, 1, 1, 1};
  engine::Color unpayableColor{1, 0.45f, 0.45f, 1};
  engine::Ref<engine::Text> nextValueText;  ///< optional
  /// Fired with `popTrigger` after each purchase; optional.
  engine::Ref<engine::Animator> animator;
  std::string popTrigger = "Pop";
  std::string purchaseSound;  ///< clip played after each purchase; none when empty
  /// The buy button's face, its currency icon and the mark shown once done; each optional.
  engine::Ref<engine::Image> buttonImage;
  engine::Ref<engine::Entity> payIcon;
  engine::Ref<engine::Entity> doneMark;
  engine::Color doneColor{0.3f, 0.34f, 0.42f, 1};

  void DeclareFields(engine::FieldList& f) override;

 protected:
  /// A row shown again starts counting afresh, so purchases made elsewhere do not pop it.
  void OnActivate() override { lastCount_ = -1; }
  void OnFrame() override;

 private:
  const Purchasable* Find() const;
  /// The button, icon and mark as a row that is done, or not.
  void ShowDone(bool done);

  int64_t lastCount_ = -1;
  /// The button's own colour, taken before it is first tinted done.
  std::optional<engine::Color> buttonColor_;
};

}  // namespace game
