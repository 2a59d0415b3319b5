#pragma once

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"

namespace game {

/// The one current implementation of an interface that a lower floor calls and an upper floor
/// provides (the screen, the running battle). The provider is a component: the slot reads as
/// none once that component is destroyed, as the spec'd `instance` handles do.
template <class Interface>
class CurrentSlot {
 public:
  static Interface* Get() { return holder ? current : nullptr; }

  /// `provider` is the component that implements `implementation` (usually the same object).
  static void Claim(engine::Component& provider, Interface& implementation) {
    holder = &provider;
    current = &implementation;
  }

  /// Gives the slot up, unless another provider took it since.
  static void Release(const Interface& implementation) {
    if (current == &implementation) {
      holder.Reset();
      current = nullptr;
    }
  }

 private:
  static inline engine::Ref<engine::Component> holder;
  static inline Interface* current = nullptr;
};

}  // namespace game
