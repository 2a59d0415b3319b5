/*
 * Checks how writes to the current store reach the listeners registered on a world. Changed keys
 * are gathered as they are written, and the next world step hands them in one batch to the
 * listeners whose owners still exist. The fixture's callbacks append one line per call to `calls`,
 * which the tests compare after a step and clear before the next part.
 */
#include "engine/store/store_listeners.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/scene/world.h"
#include "engine/store/store.h"

namespace engine {
namespace {

class ListeningComponent : public Component {
  SCRAPLINE_COMPONENT(ListeningComponent)
};

class StoreListenersTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the store already exists when it becomes the
  // current one.
  StoreListenersTest() { Store::SetCurrent(store.get()); }
  ~StoreListenersTest() override { Store::SetCurrent(nullptr); }

  // A listener on its own object that writes down the keys it was handed, frame by frame.
  Component& Listener(const std::string& name) {
    Entity* e = world.CreateEntity(name);
    Component* owner = e->AddComponent<ListeningComponent>();
    GetStoreListeners(world).Listen(*owner, [this, name](const ChangedKeys& keys) {
      // With the name "a" and the changed keys Coin and Gem, the line becomes "a: Coin Gem".
      std::string line = name + ":";
      for (const std::string& k : keys.Keys()) {
        line += " " + k;
      }
      calls.push_back(line);
    });
    return *owner;
  }

  std::unique_ptr<Store> store = Store::InMemory();
  World world;
  std::vector<std::string> calls;
};

TEST_F(StoreListenersTest, EachFrameHandsTheChangedKeysOnceInOrderToEveryListener) {
  Listener("a");
  Listener("b");
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(calls.empty()) << "nothing changed";

  store->SetInt("Coin", 1);
  store->SetInt("Gem", 2);
  // Coin is written twice in this frame but must show up once in the batch.
  store->SetInt("Coin", 3);
  store->SetInt("Gem", 2);  // the same value again is no change
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a: Coin Gem", "b: Coin Gem"}));

  calls.clear();
  // Deleting a key counts as a change, just like writing one.
  store->DeleteKey("Coin");
  store->SetString("Name", "x");
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a: Coin Name", "b: Coin Name"}));

  calls.clear();
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(calls.empty()) << "changes are handed on once";
}

TEST_F(StoreListenersTest, AGoneOwnerListensNoMoreAndAWriteDuringTheCallsIsHandedOnNextFrame) {
  Component& gone = Listener("gone");
  Entity* e = world.CreateEntity("writer");
  Component* writer = e->AddComponent<ListeningComponent>();
  GetStoreListeners(world).Listen(*writer, [this](const ChangedKeys& keys) {
    if (keys.Contains("Coin")) {
      store->SetInt("Shown", 1);
    }
  });
  Listener("late");
  // The owner goes before anything is written, so the step that follows has no keys to hand on and
  // `calls` stays empty.
  world.Destroy(&gone.GetEntity());
  world.Step(1.0f / 60.0f);

  store->SetInt("Coin", 5);
  world.Step(1.0f / 60.0f);
  // Shown was written inside this same step, yet the line holds Coin alone: the batch is fixed
  // before the callbacks run.
  EXPECT_EQ(calls, (std::vector<std::string>{"late: Coin"}));
  calls.clear();
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"late: Shown"}));
}

}  // namespace
}  // namespace engine
