#include "engine/time/timer_queue.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/object/component.h"

namespace engine {

void TimerQueue::Schedule(Component& target, Operation op, double due, double period) {
  assert(!std::isnan(due));
  // NaN is no period: run once rather than forever within one frame.
  if (std::isnan(period)) {
    period = -1;
  }
  if (period >= 0 && period < MIN_PERIOD) {
    period = MIN_PERIOD;
  }
  entries_.emplace(Key{due, nextOrder_++}, Call{period, Ref<Component>(&target), &target, op});
}

void TimerQueue::Cancel(const Component& target, Operation op) {
  std::erase_if(entries_,
                [&](const auto& e) { return e.second.key == &target && e.second.op == op; });
}

void TimerQueue::CancelAll(const Component& target) {
  // Calls of components that are gone are dropped on the same walk.
  std::erase_if(entries_, [&](const auto& e) {
    return e.second.key == &target || e.second.target.Get() == nullptr;
  });
}

bool TimerQueue::IsPending(const Component& target, Operation op) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
    return e.second.key == &target && e.second.op == op && e.second.target.Get() != nullptr;
  });
}

void TimerQueue::RunDue(double now) {
  // Calls may schedule or cancel others, so take the first entry afresh each time. Calls of
  // components that are gone are dropped when they come first (or by CancelAll).
  while (!entries_.empty()) {
    auto next = entries_.begin();
    Component* target = next->second.target.Get();
    if (target == nullptr) {
      entries_.erase(next);
      continue;
    }
    if (next->first.due > now) {
      break;
    }
    const Operation op = next->second.op;
    const double again = next->first.due + next->second.period;
    // A time that is no number (an endless first delay and period) has no next run either.
    if (next->second.period < 0 || std::isnan(again)) {
      entries_.erase(next);
    } else {
      // Moved to its next time without reallocating the entry.
      auto node = entries_.extract(next);
      node.key() = Key{again, nextOrder_++};
      entries_.insert(std::move(node));
    }
    (target->*op)();
  }
}

std::size_t TimerQueue::PendingCount() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const auto& e) { return e.second.target.Get(); }));
}

}  // namespace engine
