#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene/world.h"

namespace testing_support {

/// Collects lines in order, for checking the order of hooks and events.
struct EventLog {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  void Clear() { lines.clear(); }
};

/// A headless world stepped with a fixed frame time of 1/60 s.
class WorldFixture : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  void StepFrames(int n, float frameSeconds = FRAME) {
    for (int i = 0; i < n; ++i) {
      world.Step(frameSeconds);
    }
  }
  void StepSeconds(float seconds, float frameSeconds = FRAME) {
    const int n = static_cast<int>(seconds / frameSeconds + 0.5f);
    StepFrames(n, frameSeconds);
  }

  EventLog log;  // declared first: hooks may still write to it while the world tears down
  engine::World world;
};

}  // namespace testing_support
