#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/object/object.h"

namespace engine {

/// A weak handle to an Entity or a Component. It reads as none once the target has been
/// destroyed (at the end of the frame in which destruction was requested).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* target = nullptr) {
    target_ = target;
    life_ = target ? std::weak_ptr<LifeToken>(static_cast<const Object*>(target)->Life())
                   : std::weak_ptr<LifeToken>();
  }

  /// The target, or nullptr when it was never set or has been destroyed.
  T* Get() const { return (target_ && !life_.expired()) ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace engine
