#pragma once

#include <cstdint>
#include <string>

namespace game {

/// What a purchase row's feedback reads from the upgrade behind it.
class Purchasable {
 public:
  virtual ~Purchasable() = default;
  /// Whether the balance covers the next purchase now.
  virtual bool CanAfford() const = 0;
  /// Rises by one with every purchase (a level, or 1 once a one-time purchase is made).
  virtual int64_t PurchaseCount() const = 0;
  /// "current → next" of the value the next purchase gives; empty when there is none.
  virtual std::string NextValueText() const { return {}; }
  /// Whether nothing more can be bought (a level at its maximum).
  virtual bool IsDone() const { return false; }
};

}  // namespace game
