#pragma once

#include <string>

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/ui/control.h"
#include "engine/ui/text.h"

namespace game {

// The screens' references are set in the scene and any of them may be left unset: these do
// nothing for an unset one.

inline void SetShown(const engine::Ref<engine::Entity>& object, bool shown) {
  if (engine::Entity* e = object.Get()) {
    e->SetActive(shown);
  }
}

/// Shows or hides the object the component sits on.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
  if (C* c = component.Get()) {
    c->GetEntity().SetActive(shown);
  }
}

/// Whether the object is switched on (its parents aside).
inline bool IsShown(const engine::Ref<engine::Entity>& object) {
  const engine::Entity* e = object.Get();
  return e && e->IsSwitchedOn();
}

inline void SetLabel(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.Get()) {
    t->SetText(std::move(text));
  }
}

inline void SetUsable(const engine::Ref<engine::Button>& button, bool usable) {
  if (engine::Button* b = button.Get()) {
    b->SetInteractable(usable);
  }
}

}  // namespace game
