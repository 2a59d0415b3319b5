#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object/ref.h"
#include "engine/core/time/sequence.h"

namespace engine {

class Component;
class FrameClock;

/// Runs sequences once a frame. A sequence belongs to a component and stops when that
/// component's entity is deactivated or destroyed (see Component::SequenceEpoch).
class SequenceScheduler {
 public:
  explicit SequenceScheduler(const FrameClock& clock) : clock_(clock) {}
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  /// Starts `sequence` owned by `owner` and runs its first step at once.
  SequenceHandle Start(Component& owner, Sequence sequence);
  bool IsRunning(SequenceHandle handle) const;
  void Stop(SequenceHandle handle);
  void StopAll(const Component& owner);
  /// Resumes every sequence whose wait is over, in start order.
  void RunDue();
  std::size_t RunningCount() const { return entries_.size(); }

  /// The owner of the sequence being resumed right now (for nested starts).
  Component* CurrentOwner() const { return current_ ? current_->owner.Get() : nullptr; }
  const FrameClock& Clock() const { return clock_; }

 private:
  struct Entry {
    Sequence::Handle handle;
    Ref<Component> owner;
    std::uint64_t ownerEpoch = 0;
    bool running = false;  // resumed and not yet suspended (possibly under a nested start)
  };
  bool OwnerStillRuns(const Entry& e) const;
  bool WaitIsOver(const Sequence::promise_type& p) const;
  void Resume(std::uint64_t id);
  void Finish(std::uint64_t id);

  const FrameClock& clock_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  // Nodes of finished sequences, reused by the next ones so that a steady frame allocates
  // nothing; at most MOST_SPARE.
  static constexpr std::size_t MOST_SPARE = 256;
  std::vector<std::unordered_map<std::uint64_t, Entry>::node_type> spare_;
  std::vector<std::uint64_t> order_;  // ids in start order; stale ids are skipped
  Entry* current_ = nullptr;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
