/*
 * Carries a component's requests to its entity and world: activation when it is enabled or
 * disabled, timed calls on the game and steady clocks, and sequences. The component holds only its
 * own flags, while the world's timers and sequence runner do the scheduling. The world is reached
 * through entity_ without a null check, so timer and sequence calls need a component that already
 * sits on an entity.
 */
#include "engine/core/object/component.h"

#include <cmath>
#include <string>

#include "engine/core/object/entity.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"

namespace engine {

Transform& Component::GetTransform() const {
  return entity_->GetTransform();
}
World& Component::GetWorld() const {
  return entity_->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && entity_ && !entity_->IsTemplate() && entity_->IsActive();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  // Stored before the early return, so a template or an entity with deferred hooks keeps the new
  // setting although no hook runs now.
  enabled_ = enabled;
  if (!entity_ || entity_->IsTemplate() || entity_->hooksDeferred_ || IsDestroyed()) {
    return;
  }
  if (enabled) {
    if (created_ && entity_->IsActive()) {
      GetWorld().ActivateComponent(*this);
    }
  } else if (activeHooked_) {
    // Cleared before the hook, so code called from OnDeactivate already finds the component
    // deactivated.
    activeHooked_ = false;
    OnDeactivate();
  }
}

void Component::ScheduleCall(Operation op, float delay, float period) {
  World& world = GetWorld();
  if (std::isnan(delay) || std::isnan(period)) {
    LogWarning(std::string("a timed call on ") + std::string(TypeName()) +
               " has a delay or period that is not a number; taken as none");
    delay = std::isnan(delay) ? 0.0f : delay;
  }
  // Timers take an absolute due time: at game time 10 a delay of 0.5 is due at 10.5.
  world.Timers().Schedule(*this, op, world.Time().NowPrecise() + delay, period);
}

void Component::ScheduleSteadyCall(Operation op, float delay) {
  World& world = GetWorld();
  if (std::isnan(delay)) {
    LogWarning(std::string("a steady timed call on ") + std::string(TypeName()) +
               " has a delay that is not a number; taken as none");
    delay = 0.0f;
  }
  // The period of -1 is the same value CallLater passes for a call that runs once.
  world.SteadyTimers().Schedule(*this, op, world.Time().SteadyNow() + delay, -1.0);
}

// A call may be waiting on either clock, so both timers are asked.
void Component::CancelScheduled(Operation op) {
  GetWorld().Timers().Cancel(*this, op);
  GetWorld().SteadyTimers().Cancel(*this, op);
}

bool Component::IsScheduled(Operation op) const {
  return GetWorld().Timers().IsPending(*this, op) || GetWorld().SteadyTimers().IsPending(*this, op);
}

void Component::CancelAllCalls() {
  GetWorld().Timers().CancelAll(*this);
  GetWorld().SteadyTimers().CancelAll(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  return GetWorld().Sequences().Start(*this, std::move(sequence));
}

// The handle alone picks the sequence; this component is not passed along.
void Component::StopSequence(SequenceHandle handle) {
  GetWorld().Sequences().Stop(handle);
}

void Component::StopAllSequences() {
  GetWorld().Sequences().StopAll(*this);
}

bool Component::IsSequenceRunning(SequenceHandle handle) const {
  return GetWorld().Sequences().IsRunning(handle);
}

}  // namespace engine
