#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/ref.h"

namespace engine {

class Component;

/// A component operation that a timed call invokes.
using Operation = void (Component::*)();

/// Delayed and repeating calls of component operations, run in due order once a frame.
/// Calls keep running while their component is inactive and die with it.
class TimerQueue {
 public:
  /// `period` < 0 makes a one-shot call.
  void Schedule(Component& target, Operation op, double due, double period);
  /// Cancels every pending call of `op` on `target`.
  void Cancel(const Component& target, Operation op);
  void CancelAll(const Component& target);
  bool IsPending(const Component& target, Operation op) const;
  /// Runs every call due at or before `now`, earliest first (ties in scheduling order).
  void RunDue(double now);
  std::size_t PendingCount() const { return entries_.size(); }

  /// The shortest period a repeating call may have, so that one cannot stall a frame.
  static constexpr double MIN_PERIOD = 0.001;

 private:
  struct Entry {
    std::uint64_t order;
    double due;
    double period;
    Ref<Component> target;
    const Component* key;
    Operation op;
  };
  std::vector<Entry> entries_;
  std::uint64_t nextOrder_ = 1;
};

}  // namespace engine
