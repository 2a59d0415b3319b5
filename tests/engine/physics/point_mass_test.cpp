// Rigid bodies moved as point masses: pushed like any body, they fall, land and bounce on the
// layers theirs meets, slide to a stop and never turn, and nothing else sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/contact.h"
#include "engine/core/object/entity.h"
#include "engine/core/scene/world.h"
#include "engine/core/time/frame_clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {

constexpr int PICKUP_LAYER = 12;
constexpr int GROUND_LAYER = 8;
constexpr int ENEMY_LAYER = 10;
// Frames are stepped by exactly this length, so the expected velocities below can be written in
// terms of STEP.
constexpr float STEP = FrameClock::FIXED_STEP;
constexpr float RADIUS = 0.16f;

// Sits on both the boxes and the pickups, so a test can tell from the counts whether either side
// was told of a contact.
class Touches : public Component {
  SCRAPLINE_COMPONENT(Touches)
 public:
  int count = 0;

 protected:
  void OnContactBegin(const Contact&) override { ++count; }
};

class PointMassTest : public ::testing::Test {
 protected:
  World world;
  // Must stay below `world`: members are initialised in declaration order, and this initialiser
  // uses it.
  PhysicsSystem* physics = world.AddSystem<PhysicsSystem>();

  void SetUp() override {
    // Writes the pickup layer's pair with all 32 layers, itself included, so the tests don't
    // depend on the default collision table. The pair with GROUND_LAYER alone stays on.
    for (int layer = 0; layer < 32; ++layer) {
      physics->SetLayerCollision(PICKUP_LAYER, layer, layer == GROUND_LAYER);
    }
  }
  Entity* Box(glm::vec3 position, glm::vec3 size, int layer) {
    Entity* e = world.CreateEntity("Box");
    e->SetLayer(layer);
    e->GetTransform().SetPosition(position);
    e->AddComponent<BoxCollider>()->SetSize(size);
    e->AddComponent<Touches>();
    return e;
  }
  // A ground whose top is at height `top`, centred at (x, z), `width` across.
  Entity* Ground(float top = 0.0f, float width = 40.0f, float x = 0.0f) {
    // The box is 1 thick and placed by its centre, so the centre lies 0.5 below the top: a top of
    // -2 puts it at y = -2.5.
    return Box({x, top - 0.5f, 0}, {width, 1, width}, GROUND_LAYER);
  }
  RigidBody* Pickup(glm::vec3 position, float bounciness = 0.0f, float mass = 1.0f) {
    Entity* e = world.CreateEntity("Coin");
    // Inactive until the collider, the flag and the mass are set, so that activation sees a
    // finished point mass and not a half-configured body.
    e->SetActive(false);
    e->SetLayer(PICKUP_LAYER);
    e->GetTransform().SetPosition(position);
    // A rotation other than identity, so that a check for an unchanged rotation would also notice
    // one that was reset.
    e->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    e->AddComponent<SphereCollider>()->SetRadius(RADIUS);
    auto* body = e->AddComponent<RigidBody>();
    body->pointMass = true;
    body->bounciness = bounciness;
    body->mass = mass;
    e->AddComponent<Touches>();
    e->SetActive(true);
    return body;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step(STEP);
    }
  }
  static glm::vec3 At(const RigidBody* b) { return b->GetTransform().Position(); }
};

TEST_F(PointMassTest, APushedPointMassFliesLandsOnTheGroundAndRestsUnturned) {
  Ground();
  RigidBody* coin = Pickup({3, 0.5f, 5}, 0.0f, 2.0f);
  const glm::quat turned = coin->GetTransform().Rotation();
  EXPECT_EQ(physics->PointMassCount(), 1u);
  EXPECT_EQ(physics->BodyCount(), 1u) << "only the ground has a body";
  // With mass 2, one step should give a vertical speed of 140 × STEP from the push, less 9.81 ×
  // STEP for gravity.
  coin->AddForce({-40, 280, 30});
  Steps(1);
  // One step of the push: velocity change = force × step ÷ mass, then gravity.
  EXPECT_NEAR(coin->Velocity().x, -40 * STEP / 2, 1e-5f);
  EXPECT_NEAR(coin->Velocity().y, 280 * STEP / 2 - 9.81f * STEP, 1e-5f);
  EXPECT_NEAR(coin->Velocity().z, 30 * STEP / 2, 1e-5f);
  Steps(10);
  EXPECT_GT(At(coin).y, 0.5f) << "up it goes";
  Steps(200);
  // Position is the centre of the sphere, so resting on a top at 0 means y = RADIUS, 0.16.
  EXPECT_NEAR(At(coin).y, RADIUS, 1e-4f) << "its foot on the ground";
  EXPECT_LT(At(coin).x, 3.0f);
  EXPECT_GT(At(coin).z, 5.0f);
  EXPECT_TRUE(coin->IsSleeping()) << "friction stopped it";
  // Compared exactly: a sleeping body must have zero velocity, not just a small one.
  EXPECT_EQ(coin->Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(coin->GetTransform().Rotation(), turned) << "never turns";
}

TEST_F(PointMassTest, ABouncyPointMassBouncesLowerEachTime) {
  Ground();
  RigidBody* coin = Pickup({0, 2, 0}, 0.5f);
  std::vector<float> peaks;
  float last = At(coin).y;
  bool rising = false;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    const float y = At(coin).y;
    EXPECT_GE(y, RADIUS - 1e-4f) << "never sinks into the ground";
    // A peak is the last height before the first drop after a rise. The initial fall from 2 adds
    // none, because `rising` starts out false.
    if (rising && y < last) {
      peaks.push_back(last);
    }
    rising = y > last;
    last = y;
  }
  // Stops the test here if there are too few peaks, since the next checks index the first two. The
  // first should rise about 1.84 × 0.25 = 0.46 above the resting height.
  ASSERT_GE(peaks.size(), 2u);
  // Half the speed back up: about a quarter of the height.
  EXPECT_NEAR(peaks[0] - RADIUS, (2 - RADIUS) * 0.25f, 0.1f);
  EXPECT_LT(peaks[1], peaks[0]);
  EXPECT_NEAR(At(coin).y, RADIUS, 1e-4f);
  EXPECT_TRUE(coin->IsSleeping());
}

TEST_F(PointMassTest, OnlyTheLayersItsLayerMeetsHoldIt) {
  Ground(0.0f);
  // Fills y from 0.9 to 1.1, right across the coin's fall from 2 to the ground.
  Entity* enemy = Box({0, 1, 0}, {2, 0.2f, 2}, ENEMY_LAYER);  // not met: falls through
  RigidBody* coin = Pickup({0, 2, 0});
  Steps(150);
  EXPECT_NEAR(At(coin).y, RADIUS, 1e-4f);
  EXPECT_EQ(enemy->GetComponent<Touches>()->count, 0);
  EXPECT_EQ(coin->GetEntity().GetComponent<Touches>()->count, 0) << "no contacts are reported";
  EXPECT_TRUE(physics->QuerySphere(At(coin), 1.0f, LayerBit(PICKUP_LAYER)).empty())
      << "no query finds it";
}

TEST_F(PointMassTest, ItFallsOffAnEdgeAndFindsTheSurfaceAgainWhenCodeMovesIt) {
  Ground(-2.0f);             // far below
  // Spans x from -0.5 to 0.5, so a coin sent sideways soon has no ledge beneath it and must drop
  // to the ground at -2.
  Ground(0.0f, 1.0f, 0.0f);  // a small ledge around x = 0
  RigidBody* coin = Pickup({0, 1, 0});
  Steps(100);
  EXPECT_NEAR(At(coin).y, RADIUS, 1e-4f) << "on the ledge";
  coin->SetVelocity({3, 0, 0});
  Steps(100);
  EXPECT_NEAR(At(coin).y, -2.0f + RADIUS, 1e-4f) << "slid off the ledge";

  coin->GetTransform().SetPosition({0, 3, 0});  // back over the ledge by code
  Steps(150);
  EXPECT_NEAR(At(coin).y, RADIUS, 1e-4f);
  // The coin came to rest on the lower ground before it was moved, so it should drop straight down
  // with no sideways speed left over.
  EXPECT_NEAR(At(coin).x, 0.0f, 1e-4f);

  coin->GetEntity().SetActive(false);
  EXPECT_EQ(physics->PointMassCount(), 0u);
  coin->GetEntity().SetActive(true);
  EXPECT_EQ(physics->PointMassCount(), 1u);
  EXPECT_EQ(coin->Velocity(), glm::vec3(0.0f)) << "a reactivated body starts at rest";
}

}  // namespace
}  // namespace engine
