/*
 * Registers small scenes and checks when a load takes effect and what it leaves behind. Outside a
 * frame LoadSceneNow works at once; LoadScene waits for the end of the frame, which world.Step
 * reaches. Structural calls made from a hook during a frame are deferred in the same way or
 * refused. Marker counts creations and destructions, and StructuralCaller runs the functions a
 * test puts in its static slots. These statics outlive a single test, so Scenes::SetUp resets
 * them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/log.h"
#include "support/world_fixture.h"

namespace {

class Marker : public engine::Component {
  SCRAPLINE_COMPONENT(Marker)
 public:
  // Static, so the counts can still be read after the components are gone.
  static inline int created = 0;
  static inline int destroyed = 0;

 protected:
  void OnCreate() override { ++created; }
  void OnDestroy() override { ++destroyed; }
};

/// Makes one structural call from a hook, as a careless game component might.
class StructuralCaller : public engine::Component {
  SCRAPLINE_COMPONENT(StructuralCaller)
 public:
  // An empty slot means that the hook does nothing. Being static, the slots can be filled before a
  // component exists, which onCreate needs.
  static inline std::function<void(engine::World&)> onFrame;
  static inline std::function<void(engine::World&)> onCreate;

 protected:
  void OnCreate() override {
    if (onCreate) {
      onCreate(GetWorld());
    }
  }
  void OnFrame() override {
    if (onFrame) {
      onFrame(GetWorld());
    }
  }
};

class Scenes : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    Marker::created = Marker::destroyed = 0;
    StructuralCaller::onFrame = nullptr;
    StructuralCaller::onCreate = nullptr;
    // b sits under a parent, so replacing the scene has to reach nested objects too. Returning
    // true reports that the build succeeded.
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
  // -1 cannot be a real count, so the 2 below shows that the listener ran, and ran after both
  // Markers were created.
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
  // The same pointer: the object itself survives, not a rebuilt one of the same name.
  EXPECT_EQ(world.FindByName("keeper"), keeper);
  // These are the Markers of a and b; the one on c belongs to the new scene.
  EXPECT_EQ(Marker::destroyed, 2);
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(Scenes, UnknownSceneIsRefusedAndTheCurrentOneStays) {
  ASSERT_TRUE(world.Scenes().LoadSceneNow("First"));
  std::string error;
  // The name must be looked up before anything is cleared, since the old scene has to stay.
  EXPECT_FALSE(world.Scenes().LoadSceneNow("Nowhere", &error));
  EXPECT_EQ(error, "no scene named 'Nowhere'");
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "First");
  EXPECT_NE(world.FindByName("a"), nullptr);
}

// A frame walks its components while hooks run: a structural call from a hook must not free
// what the walk reads next (under AddressSanitizer this was a heap-use-after-free).
struct StructuralCase {
  const char* name;
  std::function<void(engine::World&)> call;
  const char* logged;
  const char* sceneAfter;
  // Kept apart from sceneAfter because ClearScene removes the objects but leaves "First" as the
  // active name.
  bool firstSceneGone;
};

class StructuralCallsDuringAFrame : public Scenes,
                                    public testing::WithParamInterface<StructuralCase> {};

TEST_P(StructuralCallsDuringAFrame, AreDeferredOrRefusedWithALogLine) {
  const StructuralCase& c = GetParam();
  std::vector<std::string> lines;
  // The sink refers to the local lines, so it is taken out again after the step. The first line is
  // the one compared, so loading First must log nothing here.
  engine::SetLogSink([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  ASSERT_TRUE(world.Scenes().LoadSceneNow("First"));
  world.CreateEntity("caller")->AddComponent<StructuralCaller>();
  for (int i = 0; i < 20; ++i) {
    world.CreateEntity("after")->AddComponent<Marker>();  // walked after the call
  }
  StructuralCaller::onFrame = c.call;
  world.Step(FRAME);
  StructuralCaller::onFrame = nullptr;
  engine::SetLogSink({});

  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find(c.logged), std::string::npos) << lines.front();
  EXPECT_EQ(world.Scenes().ActiveSceneName(), c.sceneAfter);
  EXPECT_EQ(world.FindByName("a") == nullptr, c.firstSceneGone);
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, StructuralCallsDuringAFrame,
    testing::Values(StructuralCase{"LoadSceneNow",
                                   [](engine::World& w) {
                                     // A deferred load still counts as accepted, so the result is
                                     // true.
                                     EXPECT_TRUE(w.Scenes().LoadSceneNow("Second"));
                                   },
                                   "deferred to the end of the frame", "Second", true},
                    StructuralCase{"ClearScene", [](engine::World& w) { w.ClearScene(); },
                                   "deferred to the end of the frame", "First", true},
                    StructuralCase{"FlushDestroyed",
                                   [](engine::World& w) {
                                     // Destroy only marks a, and the refused flush must not remove
                                     // it, so the count stays the same here. After the frame a is
                                     // gone all the same.
                                     const std::size_t before = w.EntityCount();
                                     w.Destroy(w.FindByName("a"));
                                     w.FlushDestroyed();
                                     EXPECT_EQ(w.EntityCount(),
                                               before);  // still there until the end
                                   },
                                   "FlushDestroyed refused", "First", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scenes, ALoadAskedForWhileASceneIsBuiltFollowsAtTheEndOfTheFrame) {
  world.Scenes().Register("Chained", [](engine::World& w, std::string&) {
    w.CreateEntity("chain")->AddComponent<StructuralCaller>();
    return true;
  });
  // The hook fires while Chained is still being built. That load has to finish first, so Chained
  // becomes the active scene and Second follows with the next Step.
  StructuralCaller::onCreate = [](engine::World& w) { w.Scenes().LoadSceneNow("Second"); };
  ASSERT_TRUE(world.Scenes().LoadSceneNow("Chained"));
  StructuralCaller::onCreate = nullptr;
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "Chained");
  world.Step(FRAME);
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "Second");
  EXPECT_NE(world.FindByName("c"), nullptr);
}

}  // namespace
