#pragma once

namespace engine {

class World;

/// A subsystem that plugs into the frame (physics, drawing, input, audio). Hooks run in the
/// frame order: input, then per fixed step the physics step and its contact dispatch,
/// drawing after the per-frame work, and the end of the frame before destructions.
class System {
 public:
  virtual ~System() = default;
  virtual void OnInput(World&) {}
  /// One fixed step of `dt` seconds, after every component's fixed-step hook.
  virtual void OnPhysicsStep(World&, float /*dt*/) {}
  /// After the physics step: dispatch what the step found (contacts).
  virtual void OnAfterPhysicsStep(World&) {}
  /// After the per-frame hooks, timed calls and sequences, before drawing: the frame's work is
  /// done (what shows its results refreshes here).
  virtual void OnFrameDone(World&) {}
  virtual void OnDraw(World&) {}
  virtual void OnEndFrame(World&) {}
};

}  // namespace engine
