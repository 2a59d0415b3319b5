#pragma once

#include <cstdint>

namespace engine {

/// Game time as the frame loop advances it. Times are seconds.
///
/// Two scales stack. The run scale fast-forwards the whole run (a command-line option): every
/// game clock runs that many times faster than real time. The time scale is the game's own
/// on top of it (a faster battle, a pause at 0); it drives the game clock, fixed steps, timed
/// calls and sequences, but not the steady clock, which only follows the run scale.
class FrameClock {
 public:
  static constexpr float FIXED_STEP = 0.02f;
  /// A frame longer than this (a stall, a breakpoint) advances game time by this at most,
  /// times the scales.
  static constexpr float MAX_FRAME = 1.0f / 3.0f;
  /// The largest time scale and run scale accepted; larger values are clamped to it.
  static constexpr float MAX_SCALE = 100.0f;

  /// Scaled time of this frame; inside a fixed step, the fixed step.
  float DeltaTime() const { return inFixedStep_ ? FIXED_STEP : deltaTime_; }
  /// Real time of this frame (no scale at all).
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Time of this frame on the steady clock: real time times the run scale only.
  float SteadyDeltaTime() const { return steadyDeltaTime_; }
  float FixedDeltaTime() const { return FIXED_STEP; }
  /// Game clock at the start of this frame (after this frame's advance).
  float Now() const { return static_cast<float>(now_); }
  double NowPrecise() const { return now_; }
  /// Steady clock at the start of this frame: as the game clock, without the time scale.
  double SteadyNow() const { return steadyNow_; }
  /// Unscaled seconds since the start.
  double RealTime() const { return realTime_; }
  /// The game's time scale: 1 normal, 0 stopped. Negative and NaN read as 0.
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = ClampScale(scale); }
  /// Fast-forward of the whole run; the steady clock follows it too.
  float RunScale() const { return runScale_; }
  void SetRunScale(float scale) { runScale_ = ClampScale(scale); }
  std::uint64_t FrameCount() const { return frameCount_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool InFixedStep() const { return inFixedStep_; }

  /// Advances by one frame of `frameSeconds` real time; returns how many fixed steps are due.
  int BeginFrame(float frameSeconds);
  void SetInFixedStep(bool inside) { inFixedStep_ = inside; }

 private:
  static float ClampScale(float scale) {
    // Written so that NaN also ends up at 0.
    return scale > 0 ? (scale < MAX_SCALE ? scale : MAX_SCALE) : 0;
  }

  double now_ = 0;
  double steadyNow_ = 0;
  double realTime_ = 0;
  double accumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float steadyDeltaTime_ = 0;
  float timeScale_ = 1;
  float runScale_ = 1;
  std::uint64_t frameCount_ = 0;
  int targetFrameRate_ = 60;
  bool inFixedStep_ = false;
};

}  // namespace engine
