#pragma once

#include <cstdint>

#include "game/core/current_slot.h"

namespace game {

/// What the game manager asks of the running battle's controller. The battle controllers
/// implement it and claim the slot while they run, so the game manager needs none of their
/// headers.
class RunningBattle {
 public:
  /// The controller of the running battle, or none.
  static RunningBattle* Current() { return CurrentSlot<RunningBattle>::Get(); }

  /// A paid skip of stages happened in this battle: its price is not a loss of what the
  /// battle earned.
  virtual void DiscountSkipPrice(int32_t gems) = 0;
  /// The game manager stops the battle: from now on the controller is not the running one
  /// (it is destroyed at the end of the frame).
  virtual void Dismiss() = 0;

 protected:
  RunningBattle() = default;
  ~RunningBattle() = default;
  RunningBattle(const RunningBattle&) = delete;
  RunningBattle& operator=(const RunningBattle&) = delete;

  void ClaimCurrent(engine::Component& self) { CurrentSlot<RunningBattle>::Claim(self, *this); }
  void ReleaseCurrent() { CurrentSlot<RunningBattle>::Release(*this); }
};

}  // namespace game
