/*
 * Steps a small world frame by frame and compares, line for line, the order in which hooks reach a
 * shared log. Tests build recorders that write to the fixture's log, step the world and compare,
 * clearing the log where a later expectation should see only what came after. Creation and
 * activation are logged at the call itself, while first runs, fixed steps and per-frame hooks wait
 * for a Step, so the place of a call decides what it logs. The name and tag searches are tested
 * the same way: what they return right after a change, and what after the next frame.
 */
#include <gtest/gtest.h>

#include "engine/core/object/recorder.h"

using testing_support::EventLog;
using testing_support::Recorder;

namespace {

class Lifecycle : public testing_support::WorldFixture {
 protected:
  // The label is both the entity's name and the prefix of its log lines. With an active entity,
  // create and activate are already logged when this returns.
  Recorder* Make(const std::string& label, engine::Entity* parent = nullptr) {
    engine::Entity* e = world.CreateEntity(label, parent);
    auto* r = e->AddComponent<Recorder>(&log, label);
    return r;
  }
};

TEST_F(Lifecycle, HooksRunInFrameOrderAndFirstRunOnlyOnce) {
  Make("a");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a.create", "a.activate"}));
  log.Clear();
  world.Step(0.02f);  // exactly one fixed step, but the first run comes after fixed steps
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a.firstRun", "a.frame"}));
  log.Clear();
  // The first run is over, so the same time step now reaches the fixed hook, which comes before
  // the per-frame one.
  world.Step(0.02f);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a.fixed", "a.frame"}));
}

TEST_F(Lifecycle, ObjectMadeDuringAFrameStartsNextFrame) {
  Recorder* a = Make("a");
  // The recorder clears this flag before it spawns, so exactly one "a+" is made.
  a->spawnOnFrame = true;
  world.Step(FRAME);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a.create", "a.activate", "a.firstRun", "a.frame",
                                                 "a+.create", "a+.activate"}));
  log.Clear();
  world.Step(FRAME);
  // "a+" still awaits its first run when the fixed steps go by, so it logs none. First runs come
  // before the per-frame walk, which puts a+.firstRun ahead of a.frame.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a.fixed", "a+.firstRun", "a.frame", "a+.frame"}));
}

/// Switches other objects on or off from its per-frame hook, as a turret takes pooled bullets.
class Switcher : public engine::Component {
  SCRAPLINE_COMPONENT(Switcher)
 public:
  std::vector<std::pair<engine::Entity*, bool>> switches;

 protected:
  void OnFrame() override {
    for (auto& [e, active] : switches) {
      e->SetActive(active);
    }
    // Each switch applies once. Left in the list, the entry that turns p3 off would undo its
    // activation before the last frame of the test below.
    switches.clear();
  }
};

TEST_F(Lifecycle, PerFrameHooksKeepCreationOrderWhenObjectsComeAndGoDuringTheWalk) {
  std::vector<Recorder*> pool;
  for (const char* label : {"p0", "p1"}) {
    pool.push_back(Make(label));
  }
  // Made between p1 and p2, so the walk reaches p0 and p1 before the switcher and p2 and p3 after
  // it.
  auto* switcher = world.CreateEntity("switcher")->AddComponent<Switcher>();
  for (const char* label : {"p2", "p3"}) {
    pool.push_back(Make(label));
  }
  for (int i = 0; i < 40; ++i) {
    Make("idle" + std::to_string(i))->GetEntity().SetActive(false);
  }
  // Gives the pool its first run now. Coming back from inactive does not repeat it, so no firstRun
  // line shows up below.
  world.Step(FRAME);
  for (Recorder* r : pool) {
    r->GetEntity().SetActive(false);
  }
  world.Step(FRAME);  // a quiet frame: the lists drop what is switched off
  log.Clear();

  // Taken again during the walk: one made before the switcher waits for the next frame, ones
  // made after it run in this frame; one switched off before its turn does not run.
  pool[3]->GetEntity().SetActive(true);
  switcher->switches = {
      {&pool[0]->GetEntity(), true}, {&pool[2]->GetEntity(), true}, {&pool[3]->GetEntity(), false}};
  // Removes the lines from the log itself, then returns a copy. How many fixed steps fall into a
  // frame does not matter here, only the order of the other hooks.
  const auto withoutFixedSteps = [&] {
    std::erase_if(log.lines, [](const std::string& l) { return l.ends_with(".fixed"); });
    return log.lines;
  };
  world.Step(FRAME);
  EXPECT_EQ(withoutFixedSteps(),
            (std::vector<std::string>{"p3.activate", "p0.activate", "p2.activate", "p3.deactivate",
                                      "p2.frame"}));
  log.Clear();
  pool[1]->GetEntity().SetActive(true);
  pool[3]->GetEntity().SetActive(true);
  world.Step(FRAME);
  // Activation went p0, p2, p1, p3, yet the per-frame hooks run p0 to p3: the order of creation
  // decides. p0 now gets the turn it missed in the frame before.
  EXPECT_EQ(withoutFixedSteps(), (std::vector<std::string>{"p1.activate", "p3.activate", "p0.frame",
                                                           "p1.frame", "p2.frame", "p3.frame"}));
}

TEST_F(Lifecycle, InactiveAtCreationIsCreatedOnFirstActivation) {
  engine::Entity* e = world.CreateEntity("x");
  // Must come before AddComponent: on an active entity the component would be created at once.
  e->SetActive(false);
  e->AddComponent<Recorder>(&log, "x");
  StepFrames(2);
  EXPECT_TRUE(log.lines.empty());
  e->SetActive(true);
  world.Step(FRAME);
  // Create and activate come from SetActive, first run and frame from the Step. No fixed line
  // appears, because the first run was still due.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"x.create", "x.activate", "x.firstRun", "x.frame"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
  engine::Entity* e = world.CreateEntity("x");
  e->SetActive(false);
  auto* r = e->AddComponent<Recorder>(&log, "x");
  // Done while the entity is inactive, so the component is already disabled when its creation
  // comes. Activation needs both an active entity and an enabled component.
  r->SetEnabled(false);
  e->SetActive(true);
  StepFrames(2);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"x.create"}));
  r->SetEnabled(true);
  world.Step(FRAME);
  // Deactivate is logged by this call, without another Step.
  r->SetEnabled(false);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"x.create", "x.activate", "x.firstRun", "x.frame",
                                                 "x.deactivate"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndWeakRefsThenReadNone) {
  Recorder* r = Make("a");
  engine::Ref<Recorder> ref(r);
  engine::Ref<engine::Entity> entityRef(&r->GetEntity());
  world.Step(FRAME);
  log.Clear();
  world.Destroy(&r->GetEntity());
  EXPECT_TRUE(ref);  // still there until the end of the frame
  // The mark is set at once, although the refs still find the object.
  EXPECT_TRUE(r->IsDestroyed());
  // The destroyed recorder gets no fixed or frame hook in this Step, only the two closing ones.
  // Afterwards r must not be used; the refs can still be asked.
  world.Step(FRAME);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a.deactivate", "a.destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(entityRef);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsEntity) {
  Recorder* r = Make("a");
  engine::Entity* e = &r->GetEntity();
  engine::Ref<Recorder> ref(r);
  world.Destroy(r);
  world.Step(FRAME);
  EXPECT_FALSE(ref);
  EXPECT_EQ(e->GetComponent<Recorder>(), nullptr);
  // The entity is found under "a" because Make named it after the label.
  EXPECT_EQ(world.FindByName("a"), e);
}

TEST_F(Lifecycle, FindByTagReturnsActiveObjectsInCreationOrder) {
  engine::Entity* a = world.CreateEntity("a");
  engine::Entity* b = world.CreateEntity("b");
  engine::Entity* c = world.CreateEntity("c");
  // Tagged in another order than created, so the result {a, c} shows that creation order counts
  // and not the order of tagging.
  for (engine::Entity* e : {c, a, b}) {
    e->SetTag("Enemy");
  }
  b->SetActive(false);
  EXPECT_EQ(world.FindWithTag("Enemy"), (std::vector<engine::Entity*>{a, c}));
  // A destroyed object leaves the searches at once, before any Step.
  world.Destroy(a);
  EXPECT_EQ(world.FindWithTag("Enemy"), (std::vector<engine::Entity*>{c}));
  EXPECT_EQ(world.FindByName("b"), nullptr);  // inactive
  // Unlike FindByName, this search also returns inactive objects.
  EXPECT_EQ(world.FindAllByName("b").size(), 1u);
}

TEST_F(Lifecycle, FindByTagFollowsActivationParentsTagChangesAndClones) {
  engine::Entity* holder = world.CreateEntity("holder");
  std::vector<engine::Entity*> made;
  for (const char* name : {"a", "b", "c", "d"}) {
    made.push_back(world.CreateEntity(name, holder));
    made.back()->SetTag("Enemy");
  }
  engine::Entity *a = made[0], *b = made[1], *c = made[2], *d = made[3];
  using List = std::vector<engine::Entity*>;
  std::vector<engine::Entity*> buffer{holder};  // cleared by the search
  b->SetActive(false);
  d->SetActive(false);
  d->SetActive(true);  // back: still in creation order
  world.FindWithTag("Enemy", buffer);
  EXPECT_EQ(buffer, (List{a, c, d}));
  b->SetActive(true);
  EXPECT_EQ(world.FindWithTag("Enemy"), (List{a, b, c, d}));
  // The children's own switches stay on, so turning the holder on again brings all four back.
  holder->SetActive(false);
  EXPECT_TRUE(world.FindWithTag("Enemy").empty()) << "inactive through the parent";
  EXPECT_EQ(world.FindFirstWithTag("Enemy"), nullptr);
  holder->SetActive(true);
  a->SetTag("Player");
  EXPECT_EQ(world.FindWithTag("Enemy"), (List{b, c, d}));
  EXPECT_EQ(world.FindWithTag("Player"), (List{a}));
  // The copy carries the tag of c and, being made last, comes last in the list.
  engine::Entity* copy = world.Instantiate(*c);
  EXPECT_EQ(world.FindWithTag("Enemy"), (List{b, c, d, copy}));
  world.Destroy(b);
  EXPECT_EQ(world.FindFirstWithTag("Enemy"), c) << "going at the end of the frame";
  world.Step(FRAME);
  EXPECT_EQ(world.FindWithTag("Enemy"), (List{c, d, copy}));
  EXPECT_TRUE(world.FindWithTag("Nothing").empty());
  EXPECT_EQ(world.FindWithTag("NoTag"), (List{holder})) << "untagged ones are found too";
}

}  // namespace

namespace {

TEST_F(Lifecycle, ComponentAddedToADestroyedEntityGoesWithItWithoutHooks) {
  engine::Entity* e = world.CreateEntity("doomed");
  world.Destroy(e);
  // Adding still works and returns a component, but one already marked destroyed. It never had its
  // create hook, so no destroy hook follows when the Step removes it.
  auto* late = e->AddComponent<Recorder>(&log, "late");
  EXPECT_TRUE(late->IsDestroyed());
  world.Step(FRAME);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(world.ComponentCount(), 0u);
}

}  // namespace
