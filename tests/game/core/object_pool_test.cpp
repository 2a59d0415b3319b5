/*
 * Tests the object pool and the component that switches its object off after a set time. A pool
 * makes its members from a template up front, all inactive, and hands out the first one that is
 * not active; it does not mark that member as taken, so activating it is the caller's job.
 * Switching a member off makes it free again, which is how a timed switch-off can return objects
 * to a pool.
 */
#include "game/core/object_pool.h"

#include <gtest/gtest.h>

#include "game/core/auto_off.h"
#include "game_fixture.h"

namespace game {
namespace {

// An empty component that gives the pool a type to look up on each member.
class Pooled : public engine::Component {
  SCRAPLINE_COMPONENT(Pooled)
};

class ObjectPoolTest : public GameFixture {
 protected:
  // The template is made anew for each test in that test's world, which owns it; `templ` is a
  // plain pointer to it.
  ObjectPoolTest() {
    templ = world.CreateTemplate("Coin");
    templ->AddComponent<Pooled>();
  }
  engine::Entity* templ;
};

TEST_F(ObjectPoolTest, HolderVariantMakesInactiveMembersUnderOneNamedHolder) {
  ObjectPool<Pooled> pool;
  pool.Pool(*templ, 5);
  std::vector<engine::Entity*> holders = world.FindAllByName("[POOL] Coin");
  ASSERT_EQ(holders.size(), 1u);
  const auto& members = holders[0]->GetTransform().Children();
  ASSERT_EQ(members.size(), 5u);
  for (size_t i = 0; i < members.size(); ++i) {
    EXPECT_FALSE(members[i]->IsSwitchedOn());
    // Objects, components and children share one order: index i names the same member in all
    // three.
    EXPECT_EQ(pool.pooledObjects[i].Get(), members[i]);
    EXPECT_EQ(pool.pooledComponents[i].Get(), members[i]->GetComponent<Pooled>());
    EXPECT_EQ(members[i]->GetTransform().Position(), glm::vec3(-1000.0f));
  }
}

// With a parent given, no "[POOL]" holder is made. The members sit at local zero, so their world
// position is the parent's, (3, 4, 5).
TEST_F(ObjectPoolTest, ParentVariantPutsMembersAtTheParentsOrigin) {
  engine::Entity* parent = world.CreateEntity("DamageTexts");
  parent->GetTransform().SetPosition(glm::vec3(3.0f, 4.0f, 5.0f));
  ObjectPool<Pooled> pool;
  pool.Pool(*templ, 2, parent);
  EXPECT_TRUE(world.FindAllByName("[POOL] Coin").empty());
  ASSERT_EQ(parent->GetTransform().Children().size(), 2u);
  for (engine::Entity* member : parent->GetTransform().Children()) {
    EXPECT_EQ(member->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(member->GetTransform().Position(), glm::vec3(3.0f, 4.0f, 5.0f));
    EXPECT_FALSE(member->IsSwitchedOn());
  }
}

TEST_F(ObjectPoolTest, HandsOutTheFirstInactiveMemberWithoutMarkingIt) {
  ObjectPool<Pooled> pool;
  pool.Pool(*templ, 3);
  // Two calls in a row return the same member. A caller that wants two must activate the first
  // before asking again.
  EXPECT_EQ(pool.GetPooledComponent(), pool.GetPooledComponent()) << "no activation between";
  pool.pooledObjects[0]->SetActive(true);
  pool.pooledObjects[2]->SetActive(true);
  EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[1].Get());
  EXPECT_EQ(pool.GetPooledComponent(), pool.pooledComponents[1].Get());
  pool.pooledObjects[1]->SetActive(true);
  EXPECT_EQ(pool.GetPooledObject(), nullptr);
  EXPECT_EQ(pool.GetPooledComponent(), nullptr);
  pool.pooledObjects[2]->SetActive(false);
  EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[2].Get());
}

// What counts is whether the member is active in the hierarchy, not its own switch. It stays
// switched on here, yet becomes free when its parent goes inactive.
TEST_F(ObjectPoolTest, MemberUnderAnInactiveParentCountsAsFree) {
  engine::Entity* parent = world.CreateEntity("Holder");
  ObjectPool<Pooled> pool;
  pool.Pool(*templ, 1, parent);
  pool.pooledObjects[0]->SetActive(true);
  EXPECT_EQ(pool.GetPooledObject(), nullptr);
  parent->SetActive(false);
  EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[0].Get());
}

TEST_F(ObjectPoolTest, DestroyedMembersAreNeverHandedOut) {
  ObjectPool<Pooled> pool;
  pool.Pool(*templ, 2);
  world.Destroy(pool.pooledObjects[0].Get());
  // Checked before and after the step: a member marked for destruction must be passed over even
  // while its object still exists in the current frame.
  EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[1].Get());
  StepFrames(1);
  EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[1].Get());
}

class AutoOffTest : public GameFixture {
 protected:
  AutoOffTest() {
    object = world.CreateEntity("Effect");
    // Switched off before AutoOff is added, so the time to live is already set when the first
    // activation starts the countdown.
    object->SetActive(false);
    object->AddComponent<AutoOff>()->timeToLive = 2.0f;
  }
  engine::Entity* object;
};

TEST_F(AutoOffTest, EachActivationLastsItsFullTime) {
  object->SetActive(true);
  StepSeconds(1.9f);
  EXPECT_TRUE(object->IsSwitchedOn());
  StepSeconds(0.2f);
  EXPECT_FALSE(object->IsSwitchedOn());

  // Switched off and on again before the first deactivation fell due: the new activation
  // gets its own two seconds.
  object->SetActive(true);
  StepSeconds(1.5f);
  object->SetActive(false);
  object->SetActive(true);
  // By now 2.5 seconds have passed since the first activation, so a leftover switch-off due at 2.0
  // would have fired. The new one is due two seconds after the second activation, and 1.0 + 1.1
  // passes it.
  StepSeconds(1.0f);
  EXPECT_TRUE(object->IsSwitchedOn()) << "the earlier deactivation was cancelled";
  StepSeconds(1.1f);
  EXPECT_FALSE(object->IsSwitchedOn());
}

}  // namespace
}  // namespace game
