#include "engine/time/timer_queue.h"

#include <algorithm>
#include <cmath>

#include "engine/object/component.h"

namespace engine {

void TimerQueue::Schedule(Component& target, Operation op, double due, double period) {
  // NaN is no period: run once rather than forever within one frame.
  if (std::isnan(period)) {
    period = -1;
  }
  if (period >= 0 && period < MIN_PERIOD) {
    period = MIN_PERIOD;
  }
  entries_.push_back(Entry{nextOrder_++, due, period, Ref<Component>(&target), &target, op});
}

void TimerQueue::Cancel(const Component& target, Operation op) {
  std::erase_if(entries_, [&](const Entry& e) { return e.key == &target && e.op == op; });
}

void TimerQueue::CancelAll(const Component& target) {
  std::erase_if(entries_, [&](const Entry& e) { return e.key == &target; });
}

bool TimerQueue::IsPending(const Component& target, Operation op) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.key == &target && e.op == op && e.target.Get() != nullptr;
  });
}

void TimerQueue::RunDue(double now) {
  // Calls may schedule or cancel others, so pick the earliest due entry afresh each time.
  while (true) {
    std::erase_if(entries_, [](const Entry& e) { return e.target.Get() == nullptr; });
    auto next = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->due > now) {
        continue;
      }
      if (next == entries_.end() || it->due < next->due ||
          (it->due == next->due && it->order < next->order)) {
        next = it;
      }
    }
    if (next == entries_.end()) {
      return;
    }
    Component* target = next->target.Get();
    const Operation op = next->op;
    if (next->period < 0) {
      entries_.erase(next);
    } else {
      next->due += next->period;
      next->order = nextOrder_++;
    }
    (target->*op)();
  }
}

}  // namespace engine
