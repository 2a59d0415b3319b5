/*
 * Checks scene loading by name: two registered scenes fill the world with counting components, and
 * the tests look up which entities remain. A load happens at once or is requested for the end of
 * the frame. The counters are static and outlive a world, so the fixture zeroes them before it
 * registers the scenes.
 */
#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace {

class Marker : public engine::Component {
  SCRAPLINE_COMPONENT(Marker)
 public:
  static inline int created = 0;
  static inline int destroyed = 0;

 protected:
  void OnCreate() override { ++created; }
  void OnDestroy() override { ++destroyed; }
};

class Scenes : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    Marker::created = Marker::destroyed = 0;
    world.Scenes().Register("First", [](engine::World& w, std::string&) {
      w.CreateEntity("a")->AddComponent<Marker>();
      w.CreateEntity("b", w.CreateEntity("parent"))->AddComponent<Marker>();
      return true;
    });
    world.Scenes().Register("Second", [](engine::World& w, std::string&) {
      w.CreateEntity("c")->AddComponent<Marker>();
      return true;
    });
  }
};

TEST_F(Scenes, LoadReplacesAllButSurvivorsAndNotifiesAfterCreation) {
  std::vector<std::string> loaded;
  // Starts at -1 so that a listener that did not run differs from one called before the components
  // existed, which would record 0.
  int createdAtNotice = -1;
  world.Scenes().AddLoadedListener([&](const std::string& name) {
    loaded.push_back(name);
    createdAtNotice = Marker::created;
  });
  ASSERT_TRUE(world.Scenes().LoadSceneNow("First"));
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "First");
  EXPECT_EQ(createdAtNotice, 2);

  engine::Entity* keeper = world.CreateEntity("keeper");
  world.KeepAcrossSceneLoads(world.CreateEntity("child", keeper));  // keeps its root

  world.Scenes().LoadScene("Second");  // requested: happens at the end of the frame
  EXPECT_NE(world.FindByName("a"), nullptr);
  world.Step(FRAME);
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "Second");
  EXPECT_EQ(world.FindByName("a"), nullptr);
  EXPECT_EQ(world.FindByName("b"), nullptr);
  EXPECT_NE(world.FindByName("c"), nullptr);
  EXPECT_EQ(world.FindByName("keeper"), keeper);
  // The two markers of "First", on a and b, are gone; the one on c still lives.
  EXPECT_EQ(Marker::destroyed, 2);
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(Scenes, UnknownSceneIsRefusedAndTheCurrentOneStays) {
  ASSERT_TRUE(world.Scenes().LoadSceneNow("First"));
  std::string error;
  // The name has to be looked up before the old scene is torn down, or a would be lost here.
  EXPECT_FALSE(world.Scenes().LoadSceneNow("Nowhere", &error));
  EXPECT_EQ(error, "no scene named 'Nowhere'");
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "First");
  EXPECT_NE(world.FindByName("a"), nullptr);
}

}  // namespace
