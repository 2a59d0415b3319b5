#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/store/store.h"

namespace game {

// An in-memory store made current for the length of one test.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : previous_(engine::Store::HasCurrent() ? &engine::Store::Current() : nullptr) {
    engine::Store::SetCurrent(&Store());
  }
  ~StoreTest() override { engine::Store::SetCurrent(previous_); }

  engine::Store& Store() { return *store_; }

 private:
  std::unique_ptr<engine::Store> store_ = engine::Store::InMemory();
  engine::Store* previous_;
};

}  // namespace game
