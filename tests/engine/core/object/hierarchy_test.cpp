/*
 * Checks what entities pass on to each other through the parent and child tree: activity, world
 * pose, sibling order and destruction. Recorder components write "label.hook" lines to a shared
 * log, and tests clear it after their setup so that it holds only what the tested action caused.
 * Destroy marks a tree, and the following Step removes it, so the results are read after that
 * step.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/object/recorder.h"
#include "engine/core/object/rotation.h"

using testing_support::EventLog;
using testing_support::Recorder;

namespace {

class Hierarchy : public testing_support::WorldFixture {
 protected:
  // The label serves both as the entity's name and as the prefix of its log lines, so tests can
  // look up either by the same word.
  engine::Entity* Make(const std::string& label, engine::Entity* parent = nullptr) {
    engine::Entity* e = world.CreateEntity(label, parent);
    e->AddComponent<Recorder>(&log, label);
    return e;
  }
};

TEST_F(Hierarchy, DeactivationCascadesAndKeepsChildrensOwnFlags) {
  engine::Entity* root = Make("root");
  engine::Entity* child = Make("child", root);
  engine::Entity* grandchild = Make("grand", child);
  // Switched off before the log is cleared. Child and grandchild are therefore already inactive
  // when the root goes off, and only the root reports a change.
  child->SetActive(false);
  log.Clear();

  root->SetActive(false);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"root.deactivate"}));
  EXPECT_FALSE(grandchild->IsActive());
  // IsSwitchedOn is the entity's own flag, while IsActive also depends on its ancestors: the
  // grandchild is on by itself but inactive under them.
  EXPECT_TRUE(grandchild->IsSwitchedOn());

  log.Clear();
  root->SetActive(true);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"root.activate"}));  // child stays off
  log.Clear();
  child->SetActive(true);
  // The grandchild comes back without a call of its own, after its parent.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"child.activate", "grand.activate"}));
}

TEST_F(Hierarchy, ReparentingUnderAnInactiveParentDeactivates) {
  engine::Entity* off = Make("off");
  off->SetActive(false);
  engine::Entity* mover = Make("mover");
  log.Clear();
  mover->GetTransform().SetParent(off);
  EXPECT_FALSE(mover->IsActive());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"mover.deactivate"}));
  EXPECT_FALSE(off->GetTransform().SetParent(mover));  // no cycles
}

TEST_F(Hierarchy, WorldPoseFollowsParentsAndKeepsWorldOnReparent) {
  engine::Entity* parent = world.CreateEntity("p");
  engine::Entity* child = world.CreateEntity("c", parent);
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetRotation(engine::EulerDegrees({0, 90, 0}));
  child->GetTransform().SetLocalPosition({0, 0, 1});  // one unit forward of the parent
  const glm::vec3 p = child->GetTransform().Position();
  EXPECT_NEAR(p.x, 11.0f, 1e-5f);  // turning 90 degrees about Y sends +Z to +X
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  // Taken before the parent moves: the child's world version must change although its local pose
  // is not touched, or a cached world pose would go stale.
  const auto before = child->GetTransform().WorldVersion();
  parent->GetTransform().SetPosition({0, 0, 0});
  EXPECT_NE(child->GetTransform().WorldVersion(), before);

  // The parent now stands at the origin, turned by 90 degrees, so the child is at (1, 0, 0) in the
  // world. Keeping the local values instead would put it at (0, 0, 1).
  child->GetTransform().SetParent(nullptr);
  const glm::vec3 kept = child->GetTransform().Position();
  EXPECT_NEAR(kept.x, 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(child->GetTransform().Forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(Hierarchy, SettingThePoseATransformHasChangesNothing) {
  engine::Entity* parent = world.CreateEntity("p");
  engine::Entity* child = world.CreateEntity("c", parent);
  engine::Transform& t = parent->GetTransform();
  t.SetPose({1, 2, 3}, engine::EulerDegrees({0, 30, 0}));
  t.SetLocalScale({2, 2, 2});
  const auto own = t.WorldVersion();
  const auto childs = child->GetTransform().WorldVersion();
  // Writes back the values just read. Neither the transform nor its child may get a new version,
  // so setting an unchanged pose does not make dependants update.
  t.SetPose(t.Position(), t.Rotation());
  t.SetLocalPosition(t.LocalPosition());
  t.SetLocalRotation(t.LocalRotation());
  t.SetLocalScale({2, 2, 2});
  EXPECT_EQ(t.WorldVersion(), own);
  EXPECT_EQ(child->GetTransform().WorldVersion(), childs);
  // One differing component is enough to count as a change, and it reaches the child's version
  // too.
  t.SetLocalScale({2, 2, 3});
  EXPECT_NE(t.WorldVersion(), own) << "a real change still counts";
  EXPECT_NE(child->GetTransform().WorldVersion(), childs);
}

TEST_F(Hierarchy, ComponentSearchesOverDescendants) {
  engine::Entity* root = Make("root");
  engine::Entity* a = Make("a", root);
  engine::Entity* b = Make("b", a);
  b->SetActive(false);
  // The inactive b is left out by default, leaving root and a; passing true counts it as well.
  EXPECT_EQ(root->GetComponentsInSubtree<Recorder>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInSubtree<Recorder>(true).size(), 3u);
  // The search begins at the entity itself and finds its own component even while it is inactive.
  EXPECT_EQ(b->GetComponentInAncestors<Recorder>(), b->GetComponent<Recorder>());
  EXPECT_EQ(world.FindByName("root/a"), a);
  // The whole path has to match: an entity called "a" exists, but not under an "x".
  EXPECT_EQ(world.FindByName("x/a"), nullptr);
}

TEST_F(Hierarchy, SiblingIndexMovesAChildWithinItsParentsOrder) {
  engine::Entity* root = Make("root");
  engine::Entity* a = Make("a", root);
  engine::Entity* b = Make("b", root);
  engine::Entity* c = Make("c", root);
  const auto order = [&] {
    std::string names;
    for (const engine::Entity* child : root->GetTransform().Children()) {
      names += child->Name();
    }
    return names;
  };
  struct Case {
    engine::Entity* moved;
    int index;
    const char* expected;
  };
  // Each step starts from the order left by the one before, beginning with "abc". Indices outside
  // the range are held to its ends: 99 puts a last, giving "bca", and -5 puts it first again. The
  // final step moves b to where it already is.
  for (const Case& step : {Case{c, 0, "cab"}, Case{c, 2, "abc"}, Case{a, 99, "bca"},
                           Case{a, -5, "abc"}, Case{b, 1, "abc"}}) {
    step.moved->GetTransform().SetSiblingIndex(step.index);
    EXPECT_EQ(order(), step.expected) << step.moved->Name() << " to " << step.index;
  }
  EXPECT_EQ(c->GetTransform().SiblingIndex(), 2);
  root->GetTransform().SetSiblingIndex(3);  // no parent: nothing to reorder
  EXPECT_EQ(root->GetTransform().SiblingIndex(), 0);
}

TEST_F(Hierarchy, DestroyingAParentTakesItsChildrenButNotItsParent) {
  engine::Entity* root = Make("root");
  engine::Entity* mid = Make("mid", root);
  Make("leaf", mid);
  log.Clear();
  world.Destroy(mid);
  world.Step(FRAME);
  EXPECT_EQ(root->GetTransform().ChildCount(), 0);
  EXPECT_EQ(world.FindByName("leaf"), nullptr);
  // Only mid was destroyed by name, yet the leaf below it must still get its own destroy hook.
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "leaf.destroy"), log.lines.end());
  EXPECT_EQ(std::find(log.lines.begin(), log.lines.end(), "root.destroy"), log.lines.end());
}

}  // namespace

namespace {

// A tree pending destruction is taken as it stands at the end of the frame: children made
// or moved under it go too (with their hooks); children moved out of it still go, and leave
// their new parent. Either way no survivor keeps a pointer to a freed entity.
TEST_F(Hierarchy, DestructionTakesTheTreeAsItStandsAtTheEndOfTheFrame) {
  engine::Entity* keeper = Make("keeper");
  engine::Entity* doomed = Make("doomed");
  engine::Entity* movedOut = Make("movedOut", doomed);
  engine::Entity* movedIn = Make("movedIn");
  // Lets a frame pass so that these four are settled in the world before the tree is doomed,
  // unlike madeUnder, which is made afterwards.
  world.Step(FRAME);
  log.Clear();

  world.Destroy(doomed);
  engine::Entity* madeUnder = Make("madeUnder", doomed);
  // Being made under a doomed parent marks the new entity at once, without waiting for the end of
  // the frame.
  EXPECT_TRUE(madeUnder->IsDestroyed());
  movedOut->GetTransform().SetParent(keeper);
  movedIn->GetTransform().SetParent(doomed);
  world.Step(FRAME);

  EXPECT_EQ(world.Entities(), (std::vector<engine::Entity*>{keeper}));
  EXPECT_EQ(keeper->GetTransform().ChildCount(), 0);
  // The one component left is the keeper's Recorder; those of the removed entities have gone with
  // them.
  EXPECT_EQ(world.ComponentCount(), 1u);
  for (const char* hook : {"movedOut.destroy", "movedIn.destroy"}) {
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), hook), log.lines.end()) << hook;
  }
  // An entity made under a doomed parent goes without its create hook ever being logged.
  EXPECT_EQ(std::find(log.lines.begin(), log.lines.end(), "madeUnder.create"), log.lines.end());
  keeper->GetTransform().SetLocalPosition({1, 2, 3});  // walks the children it still lists
  StepFrames(2);
}

// Adds a child to its own entity from the destroy hook, so the tree grows while it is being taken
// down.
class SpawnsChildOnDestroy : public engine::Component {
  SCRAPLINE_COMPONENT(SpawnsChildOnDestroy)
 protected:
  void OnDestroy() override { GetWorld().CreateEntity("debris", &GetEntity()); }
};

TEST_F(Hierarchy, EntityMadeUnderADyingParentByItsDestroyHookGoesWithIt) {
  engine::Entity* e = world.CreateEntity("e");
  e->AddComponent<SpawnsChildOnDestroy>();
  world.Destroy(e);
  world.Step(FRAME);
  // The debris must go in the same step. If it outlived its parent, it would be left pointing to a
  // freed entity.
  EXPECT_EQ(world.EntityCount(), 0u);
}

}  // namespace
