/*
 * Writes the set amount on the Text of its own object at each RefreshAmounts, and does nothing
 * when there is no Text.
 */
#include "game/ui/amount_label.h"

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/ui/text.h"
#include "game/core/amount_text.h"

namespace game {

void AmountLabel::DeclareFields(engine::FieldList& f) {
  f.Field("amount", amount);
}

void AmountLabel::RefreshAmounts() {
  if (auto* label = GetEntity().GetComponent<engine::Text>()) {
    label->SetText(FormatAmount(int64_t{amount}));
  }
}

}  // namespace game
