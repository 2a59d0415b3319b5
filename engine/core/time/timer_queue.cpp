#include "engine/core/time/timer_queue.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/object/component.h"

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
  const Key key{due, nextOrder_++};
  Call call{period, Ref<Component>(&target), &target, op};
  Entries::iterator entry;
  if (spare_.empty()) {
    entry = entries_.emplace(key, std::move(call)).first;
  } else {
    Entries::node_type node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = key;
    node.mapped() = std::move(call);
    entry = entries_.insert(std::move(node)).position;
  }
  byOwner_[&target].push_back(entry);
}

void TimerQueue::Recycle(Entries::iterator entry) {
  if (spare_.size() >= MOST_SPARE) {
    entries_.erase(entry);
    return;
  }
  Entries::node_type node = entries_.extract(entry);
  node.mapped().target.Reset();
  spare_.push_back(std::move(node));
}

void TimerQueue::Erase(Entries::iterator entry) {
  auto owner = byOwner_.find(entry->second.key);
  if (owner != byOwner_.end()) {
    std::erase(owner->second, entry);
    // A component that is gone leaves no list behind.
    if (owner->second.empty() && !entry->second.target) {
      byOwner_.erase(owner);
    }
  }
  Recycle(entry);
}

void TimerQueue::Cancel(const Component& target, Operation op) {
  auto owner = byOwner_.find(&target);
  if (owner == byOwner_.end()) {
    return;
  }
  std::erase_if(owner->second, [&](Entries::iterator entry) {
    if (entry->second.op != op) {
      return false;
    }
    Recycle(entry);
    return true;
  });
}

void TimerQueue::CancelAll(const Component& target) {
  auto owner = byOwner_.find(&target);
  if (owner == byOwner_.end()) {
    return;
  }
  for (Entries::iterator entry : owner->second) {
    Recycle(entry);
  }
  byOwner_.erase(owner);
}

bool TimerQueue::IsPending(const Component& target, Operation op) const {
  auto owner = byOwner_.find(&target);
  if (owner == byOwner_.end()) {
    return false;
  }
  // A call left by a component that is gone (another one may live at its address now) is
  // not this one's.
  return std::any_of(owner->second.begin(), owner->second.end(), [&](Entries::iterator entry) {
    return entry->second.op == op && entry->second.target.Get() == &target;
  });
}

void TimerQueue::RunDue(double now) {
  // Calls may schedule or cancel others, so take the first entry afresh each time. Calls of
  // components that are gone are dropped when they come first (or by CancelAll).
  while (!entries_.empty()) {
    auto next = entries_.begin();
    Component* target = next->second.target.Get();
    if (target == nullptr) {
      Erase(next);
      continue;
    }
    if (next->first.due > now) {
      break;
    }
    const Operation op = next->second.op;
    const double again = next->first.due + next->second.period;
    // A time that is no number (an endless first delay and period) has no next run either.
    if (next->second.period < 0 || std::isnan(again)) {
      Erase(next);
    } else {
      // Moved to its next time without reallocating the entry.
      std::vector<Entries::iterator>& own = byOwner_[next->second.key];
      const auto slot = std::find(own.begin(), own.end(), next) - own.begin();
      assert(static_cast<std::size_t>(slot) < own.size());
      auto node = entries_.extract(next);
      node.key() = Key{again, nextOrder_++};
      own[static_cast<std::size_t>(slot)] = entries_.insert(std::move(node)).position;
    }
    (target->*op)();
  }
}

std::size_t TimerQueue::PendingCount() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const auto& e) { return e.second.target.Get(); }));
}

}  // namespace engine
