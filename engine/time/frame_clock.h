#pragma once

#include <cstdint>

namespace engine {

/// Game time as the frame loop advances it. Times are seconds.
class FrameClock {
 public:
  static constexpr float FIXED_STEP = 0.02f;
  /// A frame longer than this (a stall, a breakpoint) advances game time by this at most,
  /// times the time scale.
  static constexpr float MAX_FRAME = 1.0f / 3.0f;

  /// Scaled time of this frame; inside a fixed step, the fixed step.
  float DeltaTime() const { return inFixedStep_ ? FIXED_STEP : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return FIXED_STEP; }
  /// Game clock at the start of this frame (after this frame's advance).
  float Now() const { return static_cast<float>(now_); }
  double NowPrecise() const { return now_; }
  /// Unscaled seconds since the start.
  double RealTime() const { return realTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::uint64_t FrameCount() const { return frameCount_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool InFixedStep() const { return inFixedStep_; }

  /// Advances by one frame of `frameSeconds` real time; returns how many fixed steps are due.
  int BeginFrame(float frameSeconds);
  void SetInFixedStep(bool inside) { inFixedStep_ = inside; }

 private:
  double now_ = 0;
  double realTime_ = 0;
  double accumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  std::uint64_t frameCount_ = 0;
  int targetFrameRate_ = 60;
  bool inFixedStep_ = false;
};

}  // namespace engine
