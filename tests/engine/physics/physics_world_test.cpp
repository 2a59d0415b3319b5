/*
 * Tests the physics world directly, without entities or components. Small builders describe shapes
 * and bodies, the world steps them, and the tests check what queries and contact events report. A
 * shape is recognised by its user pointer in query hits and by its order key in contact events, so
 * the keys within one world must differ.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Tags standing in for colliders and entities: queries and contacts hand these back.
int bulletTag, leftTag, rightTag;

ShapeDesc Box(glm::vec3 size, void* user, std::uint64_t order, glm::vec3 center = {}) {
  ShapeDesc s;
  s.kind = ShapeKind::Box;
  s.size = size;
  s.center = center;
  s.user = user;
  s.order = order;
  return s;
}

ShapeDesc Sphere(float radius, void* user, std::uint64_t order) {
  ShapeDesc s;
  s.kind = ShapeKind::Sphere;
  s.radius = radius;
  s.user = user;
  s.order = order;
  return s;
}

BodyDesc Body(std::vector<ShapeDesc> shapes, glm::vec3 position, BodyMotion motion, int layer) {
  BodyDesc d;
  d.shapes = std::move(shapes);
  d.position = position;
  d.motion = motion;
  d.layer = layer;
  return d;
}

TEST(PhysicsWorld, ShapesOfOneBodyAreReportedApart) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  world.CreateBody(
      Body({Box({1, 1, 1}, &leftTag, 1, {-2, 0, 0}), Box({1, 1, 1}, &rightTag, 2, {2, 0, 0})},
           {0, 0, 0}, BodyMotion::Static, 0));
  // The right box is centred at x = 2 and its near face is at z = -0.5, so a ray from z = -10
  // meets it after 9.5.
  auto hit = world.Raycast({2, 0, -10}, {0, 0, 1}, INFINITE_DISTANCE, ALL_LAYERS);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, &rightTag);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

  std::vector<QueryHit> hits;
  // The sphere reaches left to x = -1.7, inside the left box, which ends at -1.5. The right box
  // starts at 1.5, well out of reach.
  world.QuerySphere({-1.2f, 0, 0}, 0.5f, ALL_LAYERS, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].shape, &leftTag);

  BodyDesc ball = Body({Sphere(0.5f, &bulletTag, 3)}, {2, 0, -3}, BodyMotion::Dynamic, 0);
  ball.linearVelocity = {0, 0, 10};
  world.CreateBody(ball);
  std::vector<ContactEvent> begins;
  for (int i = 0; i < 30; ++i) {
    world.Step();
    // Gathered after every step, so the total shows that the touch is announced once and not
    // repeated while it lasts.
    begins.insert(begins.end(), world.ContactBegins().begin(), world.ContactBegins().end());
  }
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].shapeA, 2u) << "the box's shape, by its key";
  EXPECT_EQ(begins[0].shapeB, 3u);
  EXPECT_NEAR(begins[0].normalOnA.z, 1.0f, 1e-3f);  // from the ball toward the box
}

TEST(PhysicsWorld, OnlyPairsWithABodyTheSimulationMovesReportContacts) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  int wallTag, moverTag, otherTag;
  world.CreateBody(Body({Box({1, 1, 1}, &wallTag, 1)}, {0, 0, 0}, BodyMotion::Static, 0));
  const BodyId mover =
      world.CreateBody(Body({Box({1, 1, 1}, &moverTag, 2)}, {-3, 0, 0}, BodyMotion::Kinematic, 0));
  world.CreateBody(Body({Box({1, 1, 1}, &otherTag, 3)}, {3, 0, 0}, BodyMotion::Kinematic, 0));
  std::vector<ContactEvent> begins;
  // Calls move before each step, so the step sees the new pose. Over 61 steps i ends at 60, which
  // takes the mover from x = -3 to 3, right onto the other kinematic box.
  const auto stepAll = [&](int steps, auto move) {
    for (int i = 0; i < steps; ++i) {
      move(i);
      world.Step();
      begins.insert(begins.end(), world.ContactBegins().begin(), world.ContactBegins().end());
    }
  };
  // Code moves the kinematic box through the static one and into the other kinematic one.
  stepAll(61, [&](int i) { world.SetPose(mover, {-3.0f + 0.1f * i, 0, 0}, {1, 0, 0, 0}); });
  EXPECT_TRUE(begins.empty()) << "two bodies that only code moves push nothing";
  std::vector<QueryHit> hits;
  world.QuerySphere({3, 0, 0}, 0.1f, ALL_LAYERS, hits);
  EXPECT_EQ(hits.size(), 2u) << "queries still find both";

  // Made dynamic where it stands, it touches the kinematic box it overlaps.
  world.SetMotion(mover, BodyMotion::Dynamic);
  stepAll(1, [](int) {});
  // The list was still empty before this step, so the single event comes from the change of motion
  // alone.
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].shapeA, 2u);
  EXPECT_EQ(begins[0].shapeB, 3u);
}

}  // namespace
}  // namespace engine
