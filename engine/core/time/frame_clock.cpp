#include "engine/core/time/frame_clock.h"

#include <algorithm>

namespace engine {

int FrameClock::BeginFrame(float frameSeconds) {
  const float real = std::clamp(frameSeconds, 0.0f, MAX_FRAME);
  unscaledDeltaTime_ = real;
  steadyDeltaTime_ = real * runScale_;
  deltaTime_ = steadyDeltaTime_ * timeScale_;
  realTime_ += real;
  steadyNow_ += steadyDeltaTime_;
  now_ += deltaTime_;
  ++frameCount_;
  accumulator_ += deltaTime_;
  int steps = 0;
  // A tiny epsilon keeps 0.02 s frames from drifting to zero or two steps by rounding.
  while (accumulator_ + 1e-9 >= FIXED_STEP) {
    accumulator_ -= FIXED_STEP;
    ++steps;
  }
  if (accumulator_ < 0) {
    accumulator_ = 0;
  }
  return steps;
}

}  // namespace engine
