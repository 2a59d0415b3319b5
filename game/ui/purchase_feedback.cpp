/*
 * Keeps a purchase row's look in step with the upgrade behind it by polling that upgrade every
 * frame. Purchases are noticed by comparing its count with the previous frame's, so the buying
 * code need not notify the row.
 */
#include "game/ui/purchase_feedback.h"

#include "engine/core/object/fields.h"
#include "game/core/purchasable.h"
#include "game/sound/sound_manager.h"

namespace game {

void PurchaseFeedback::DeclareFields(engine::FieldList& f) {
  f.Field("purchase", purchase);
  f.Field("priceText", priceText);
  f.Field("payableColor", payableColor);
  f.Field("unpayableColor", unpayableColor);
  f.Field("nextValueText", nextValueText);
  f.Field("animator", animator);
  f.Field("popTrigger", popTrigger);
  f.Field("purchaseSound", purchaseSound);
  f.Field("buttonImage", buttonImage);
  f.Field("payIcon", payIcon);
  f.Field("doneMark", doneMark);
  f.Field("doneColor", doneColor);
}

const Purchasable* PurchaseFeedback::Find() const {
  const engine::Entity* e = purchase.Get();
  if (!e) {
    return nullptr;
  }
  // The first component implementing Purchasable is used; others on the same object are ignored.
  for (const auto& c : e->Components()) {
    if (const auto* p = dynamic_cast<const Purchasable*>(c.get())) {
      return p;
    }
  }
  return nullptr;
}

void PurchaseFeedback::ShowDone(bool done) {
  if (engine::Image* face = buttonImage.Get()) {
    // Captured once, before the first tint. Taken later, it could record doneColor, and a row no
    // longer done could not get its own colour back.
    if (!buttonColor_) {
      buttonColor_ = face->color;
    }
    face->color = done ? doneColor : *buttonColor_;
  }
  // The icon must be the opposite of `done`, so equal states mean it has to flip.
  if (engine::Entity* icon = payIcon.Get(); icon && icon->IsSwitchedOn() == done) {
    icon->SetActive(!done);
  }
  if (engine::Entity* mark = doneMark.Get(); mark && mark->IsSwitchedOn() != done) {
    mark->SetActive(done);
  }
}

void PurchaseFeedback::OnFrame() {
  const Purchasable* p = Find();
  if (!p) {
    return;
  }
  ShowDone(p->IsDone());
  if (engine::Text* price = priceText.Get()) {
    price->color = p->CanAfford() ? payableColor : unpayableColor;
  }
  if (engine::Text* next = nextValueText.Get()) {
    std::string text = p->NextValueText();
    if (next->GetText() != text) {
      next->SetText(std::move(text));
    }
  }
  const int64_t count = p->PurchaseCount();
  // A negative lastCount_ means no baseline yet, so the first frame after activation only records
  // the count. A jump from 3 to 5 plays one pop, and a falling count plays none.
  if (lastCount_ >= 0 && count > lastCount_) {
    if (engine::Animator* a = animator.Get()) {
      a->SetTrigger(popTrigger);
    }
    if (!purchaseSound.empty()) {
      PlaySoundEffect(purchaseSound);
    }
  }
  lastCount_ = count;
}

}  // namespace game
