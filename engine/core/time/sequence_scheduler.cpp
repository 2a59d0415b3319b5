/*
 * Drives coroutine sequences from start to end. Start files the coroutine under a fresh id and
 * resumes it at once; each wait it then awaits passes through an await_transform, which notes on
 * the promise what is awaited and in which frame. RunDue later reads those notes and resumes the
 * sequences whose wait is over, or ends those whose owner no longer runs them. Ids, not pointers,
 * link the parts, so a sequence that has ended is simply not found.
 */
#include "engine/core/time/sequence_scheduler.h"

#include <algorithm>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/time/frame_clock.h"

namespace engine {

using Promise = Sequence::promise_type;

Promise::Awaiter Promise::await_transform(WaitFrame) {
  waitKind = WaitKind::Frame;
  suspendedFrame = scheduler->Clock().FrameCount();
  return {this};
}

Promise::Awaiter Promise::await_transform(WaitSeconds wait) {
  waitKind = WaitKind::Seconds;
  // Stored as an absolute time: waiting 0.5 s at time 10.0 ends at the first check at or after
  // 10.5.
  waitUntilTime = scheduler->Clock().NowPrecise() + wait.seconds;
  suspendedFrame = scheduler->Clock().FrameCount();
  return {this};
}

Promise::Awaiter Promise::await_transform(WaitUntil wait) {
  waitKind = WaitKind::Until;
  waitCondition = std::move(wait.condition);
  suspendedFrame = scheduler->Clock().FrameCount();
  return {this};
}

Promise::Awaiter Promise::await_transform(SequenceHandle other) {
  waitKind = WaitKind::Sequence;
  waitSequence = other;
  suspendedFrame = scheduler->Clock().FrameCount();
  return {this};
}

Promise::Awaiter Promise::await_transform(Sequence&& other) {
  Component* owner = scheduler->CurrentOwner();
  // The child runs its first step inside Start, before the parent suspends. With no owner the
  // handle is empty, which counts as not running, so the wait ends in the next frame.
  SequenceHandle child = owner ? scheduler->Start(*owner, std::move(other)) : SequenceHandle{};
  return await_transform(child);
}

SequenceScheduler::~SequenceScheduler() {
  for (auto& [id, entry] : entries_) {
    entry.handle.destroy();
  }
}

SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence) {
  Sequence::Handle handle = sequence.Release();
  if (!handle) {
    return {};
  }
  if (!owner.GetEntity().IsActive() || owner.IsDestroyed()) {
    // Like a sequence of a deactivated object: it never runs.
    handle.destroy();
    return {};
  }
  const std::uint64_t id = nextId_++;
  // Must be set before Resume, because every await_transform reads the clock through the
  // scheduler.
  handle.promise().scheduler = this;
  handle.promise().id = id;
  Entry entry{handle, Ref<Component>(&owner), owner.SequenceEpoch()};
  if (spare_.empty()) {
    entries_.emplace(id, std::move(entry));
  } else {
    // The node of a finished sequence: no allocation.
    auto node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = id;
    node.mapped() = std::move(entry);
    entries_.insert(std::move(node));
  }
  // Listed before the first step runs, so a parent precedes the children that step starts.
  order_.push_back(id);
  Resume(id);
  return SequenceHandle{id};
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
  return handle.id != 0 && entries_.count(handle.id) != 0;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
  if (handle.id == 0) {
    return;
  }
  auto it = entries_.find(handle.id);
  // A coroutine may only be destroyed while suspended, so one that is executing is marked here and
  // left for Resume to finish.
  if (it != entries_.end() && it->second.running) {
    // A running sequence (this one, or one that started it) ends when it next suspends.
    it->second.ownerEpoch = ~0ull;
    return;
  }
  Finish(handle.id);
}

void SequenceScheduler::StopAll(const Component& owner) {
  // Stop can take entries out of the map, so the ids are collected before any is stopped.
  std::vector<std::uint64_t> ids;
  for (auto& [id, entry] : entries_) {
    if (entry.owner.Get() == &owner) {
      ids.push_back(id);
    }
  }
  for (std::uint64_t id : ids) {
    Stop(SequenceHandle{id});
  }
}

void SequenceScheduler::Finish(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) {
    return;
  }
  Sequence::Handle handle = it->second.handle;
  if (spare_.size() < MOST_SPARE) {
    auto node = entries_.extract(it);
    // A spare node must not keep a reference to the old owner.
    node.mapped().owner.Reset();
    spare_.push_back(std::move(node));
  } else {
    entries_.erase(it);
  }
  // Destroyed last: destructors of the coroutine's locals that call back in no longer find this
  // id.
  handle.destroy();
}

bool SequenceScheduler::OwnerStillRuns(const Entry& e) const {
  Component* owner = e.owner.Get();
  return owner && !owner->IsDestroyed() && owner->SequenceEpoch() == e.ownerEpoch &&
         owner->GetEntity().IsActive();
}

bool SequenceScheduler::WaitIsOver(const Promise& p) const {
  // Every wait lasts at least until the next frame.
  if (clock_.FrameCount() <= p.suspendedFrame) {
    return false;
  }
  switch (p.waitKind) {
    case Sequence::WaitKind::None:
    case Sequence::WaitKind::Frame:
      return true;
    case Sequence::WaitKind::Seconds:
      return clock_.NowPrecise() >= p.waitUntilTime;
    case Sequence::WaitKind::Until:
      return !p.waitCondition || p.waitCondition();
    case Sequence::WaitKind::Sequence:
      return !IsRunning(p.waitSequence);
  }
  return true;
}

void SequenceScheduler::Resume(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) {
    return;
  }
  // Resumes nest when a step starts another sequence, so the outer entry is put back afterwards.
  Entry* previous = current_;
  current_ = &it->second;
  it->second.running = true;
  Sequence::Handle handle = it->second.handle;
  handle.resume();
  current_ = previous;
  // The entry may have been stopped from inside; look it up again.
  auto again = entries_.find(id);
  if (again == entries_.end()) {
    return;
  }
  again->second.running = false;
  if (handle.done() || again->second.ownerEpoch == ~0ull) {
    Finish(id);
  }
}

void SequenceScheduler::RunDue() {
  // Sequences started during this pass have already run their first step, so they are left for the
  // next call. Indexing also survives growth of the list.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t id = order_[i];
    auto it = entries_.find(id);
    if (it == entries_.end()) {
      continue;
    }
    if (!OwnerStillRuns(it->second)) {
      Finish(id);
      continue;
    }
    if (WaitIsOver(it->second.handle.promise())) {
      Resume(id);
    }
  }
  order_.erase(std::remove_if(order_.begin(), order_.end(),
                              [this](std::uint64_t id) { return entries_.count(id) == 0; }),
               order_.end());
}

}  // namespace engine
