#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"

namespace engine {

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
  /// Calls whose component still exists.
  std::size_t PendingCount() const;

  /// The shortest period a repeating call may have, so that one cannot stall a frame.
  static constexpr double MIN_PERIOD = 0.001;

 private:
  // Ordered by due time, then scheduling order, so the next call is always the first one.
  struct Key {
    double due;
    std::uint64_t order;
    bool operator<(const Key& other) const {
      return due < other.due || (due == other.due && order < other.order);
    }
  };
  struct Call {
    double period;
    Ref<Component> target;
    const Component* key;
    Operation op;
  };
  using Entries = std::map<Key, Call>;
  /// Drops `entry` from its owner's index and from the queue.
  void Erase(Entries::iterator entry);
  /// Takes `entry` out of the queue, keeping its node for a later call.
  void Recycle(Entries::iterator entry);

  /// At most this many spare nodes are kept.
  static constexpr std::size_t MOST_SPARE = 256;

  Entries entries_;
  // Nodes of finished calls, reused by the next ones so that a steady frame allocates nothing.
  std::vector<Entries::node_type> spare_;
  // The pending calls of each component, so a test or a cancel looks only at its own. A
  // component's list stays (empty) until CancelAll, which its destruction calls.
  std::unordered_map<const Component*, std::vector<Entries::iterator>> byOwner_;
  std::uint64_t nextOrder_ = 1;
};

}  // namespace engine
