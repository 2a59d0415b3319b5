// The world's frame: the per-hook lists it walks, first runs, fixed steps, timed calls and the
// systems' passes.
#include "engine/core/scene/world.h"

#include <algorithm>

#include "engine/platform/log.h"

namespace engine {

void World::ListForHooks(Component& c) {
  if (!c.started_ || c.IsDestroyed() || !c.IsActiveAndEnabled()) {
    return;
  }
  if (c.hooks_.frame && !c.inFrameList_) {
    c.inFrameList_ = true;
    InsertInOrder(frameList_, c);
  }
  if (c.hooks_.fixedStep && !c.inFixedList_) {
    c.inFixedList_ = true;
    InsertInOrder(fixedList_, c);
  }
}

void World::InsertInOrder(std::vector<Component*>& list, Component& c) {
  if (list.empty() || list.back()->order_ < c.order_) {
    list.push_back(&c);
    return;
  }
  const auto at =
      std::upper_bound(list.begin(), list.end(), c.order_,
                       [](std::uint64_t order, const Component* x) { return order < x->order_; });
  list.insert(at, &c);
  ++listInserts_;
}

template <class Visit>
void World::WalkListed(std::vector<Component*>& list, bool Component::*listed, Visit visit) {
  // Hooks may list components (a pooled object taken again): the walk goes on after the last
  // one visited, so it calls them in creation order exactly as a walk over every component.
  std::size_t i = 0;
  std::size_t idle = 0;
  std::uint64_t last = 0;
  std::uint64_t inserts = listInserts_;
  while (true) {
    if (inserts != listInserts_) {
      inserts = listInserts_;
      i = static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), last,
                                                    [](std::uint64_t order, const Component* x) {
                                                      return order < x->order_;
                                                    }) -
                                   list.begin());
    }
    if (i >= list.size()) {
      break;
    }
    Component* c = list[i++];
    last = c->order_;
    if (c->started_ && !c->IsDestroyed() && c->IsActiveAndEnabled()) {
      visit(*c);
    } else {
      ++idle;
    }
  }
  // Dropped in batches, so that an object switched off and on again is not moved each time.
  if (idle > 16 && idle * 4 > list.size()) {
    std::erase_if(list, [listed](Component* c) {
      const bool keep = c->started_ && !c->IsDestroyed() && c->IsActiveAndEnabled();
      if (!keep) {
        c->*listed = false;
      }
      return !keep;
    });
  }
}

void World::RunFirstRuns() {
  std::vector<Component*> queue;
  queue.swap(firstRunQueue_);
  for (Component* c : queue) {
    c->inStartQueue_ = false;
    if (c->IsDestroyed() || c->started_) {
      continue;
    }
    if (!c->IsActiveAndEnabled() || !c->created_) {
      continue;  // re-queued when activated again
    }
    c->started_ = true;
    ListForHooks(*c);
    c->OnFirstRun();
  }
}

void World::Step(float frameSeconds) {
  if (IsLocked()) {
    LogError("World::Step refused: a frame cannot run inside a frame or a scene load");
    return;
  }
  WalkFrame(frameSeconds);
  // End of frame, unlocked: queued destructions, a deferred clear, then a requested load.
  FlushDestroyed();
  if (clearRequested_) {
    ClearScene();
  }
  scenes_.RunRequestedLoad();
}

void World::WalkFrame(float frameSeconds) {
  LockScope lock(*this);
  const int fixedSteps = clock_.BeginFrame(frameSeconds);

  for (auto& s : systems_) {
    s->OnInput(*this);
  }

  for (int step = 0; step < fixedSteps; ++step) {
    clock_.SetInFixedStep(true);
    WalkListed(fixedList_, &Component::inFixedList_, [](Component& c) { c.OnFixedStep(); });
    for (auto& s : systems_) {
      s->OnPhysicsStep(*this, FrameClock::FIXED_STEP);
    }
    for (auto& s : systems_) {
      s->OnAfterPhysicsStep(*this);
    }
    clock_.SetInFixedStep(false);
  }

  RunFirstRuns();

  WalkListed(frameList_, &Component::inFrameList_, [](Component& c) { c.OnFrame(); });

  timers_.RunDue(clock_.NowPrecise());
  steadyTimers_.RunDue(clock_.SteadyNow());
  sequences_.RunDue();

  for (auto& s : systems_) {
    s->OnFrameDone(*this);
  }

  for (auto& s : systems_) {
    s->OnDraw(*this);
  }

  for (auto& s : systems_) {
    s->OnEndFrame(*this);
  }
}

}  // namespace engine
