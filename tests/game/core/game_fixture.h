#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene/world.h"
#include "engine/store/store.h"

namespace game {

// A headless world stepped at 1/60 s with an in-memory store made current. The store is made
// first so that it outlives every hook the world runs while it tears down.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  GameFixture() { engine::Store::SetCurrent(store.get()); }
  ~GameFixture() override = default;

  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step(FRAME);
    }
  }
  void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds / FRAME + 0.5f)); }

  // Registers an empty scene under `name` and makes it the active one at once.
  void EnterScene(const std::string& name) {
    world.Scenes().Register(name, [](engine::World&, std::string&) { return true; });
    ASSERT_TRUE(world.Scenes().LoadSceneNow(name));
  }

  engine::Store& Store() { return *store; }

  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  engine::World world;
};

}  // namespace game
