/*
 * Tests ray hits and sphere overlaps against three fixed shapes centred on the origin. The ray
 * test walks a table of cases, while the overlap test places spheres just within and just out of
 * reach. Expected numbers are worked out by hand from the shape constants, so a change to a
 * constant means reworking them.
 */
#include "engine/physics/shape_queries.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

ShapeDesc Make(ShapeKind kind, glm::vec3 size, float radius, float height) {
  ShapeDesc s;
  s.kind = kind;
  s.size = size;
  s.radius = radius;
  s.height = height;
  return s;
}

// The size is the full extent, so the z faces lie at -3 and 3 and a ray from z = -10 travels 7.
const ShapeDesc BOX = Make(ShapeKind::Box, {2, 4, 6}, 0, 0);
const ShapeDesc SPHERE = Make(ShapeKind::Sphere, {}, 1.5f, 0);
const ShapeDesc CAPSULE = Make(ShapeKind::Capsule, {}, 0.5f, 3.0f);  // segment y in [-1, 1]

TEST(ShapeQueries, RaysEnterShapesAtTheRightDistanceWithOutwardNormals) {
  struct Case {
    const char* name;
    const ShapeDesc& shape;
    glm::vec3 origin, direction;
    float distance;  // negative: no hit
    // All zero skips the direction check, leaving only the unit length tested.
    glm::vec3 normal;
  };
  // A ray that starts inside a shape counts as a miss. Beside the cap, y = 1.4 is 0.4 above the
  // segment's end, so the surface is sqrt(0.25 - 0.16) = 0.3 from the axis and the distance 3.7.
  const Case cases[] = {
      {"box face", BOX, {0, 0, -10}, {0, 0, 1}, 7.0f, {0, 0, -1}},
      {"box from above", BOX, {0.5f, 9, 1}, {0, -1, 0}, 7.0f, {0, 1, 0}},
      {"box missed", BOX, {1.5f, 0, -10}, {0, 0, 1}, -1, {}},
      {"box behind", BOX, {0, 0, 10}, {0, 0, 1}, -1, {}},
      {"from inside box", BOX, {0, 0, 0}, {1, 0, 0}, -1, {}},
      {"sphere", SPHERE, {-5, 0, 0}, {1, 0, 0}, 3.5f, {-1, 0, 0}},
      {"sphere grazed", SPHERE, {-5, 1.6f, 0}, {1, 0, 0}, -1, {}},
      {"from inside sphere", SPHERE, {0.5f, 0, 0}, {1, 0, 0}, -1, {}},
      {"capsule side", CAPSULE, {-4, 0.5f, 0}, {1, 0, 0}, 3.5f, {-1, 0, 0}},
      {"capsule top cap", CAPSULE, {0, 5, 0}, {0, -1, 0}, 3.5f, {0, 1, 0}},
      {"capsule beside cap",
       CAPSULE,
       {-4, 1.4f, 0},
       {1, 0, 0},
       4.0f - std::sqrt(0.25f - 0.16f),
       {}},
      {"from inside capsule", CAPSULE, {0, 1.2f, 0}, {1, 0, 0}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = RayHitsShape(c.shape, c.origin, c.direction);
    if (c.distance < 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-5f);
    if (c.normal != glm::vec3(0.0f)) {
      EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 1e-5f);
    }
  }
}

TEST(ShapeQueries, SphereOverlapCountsTouchingAndNotBounds) {
  EXPECT_TRUE(SphereOverlapsShape(BOX, {2, 0, 0}, 1.0f));         // touches the face
  // The nearest edge point is (1, 2), about 0.71 away; at (1.4, 2.4) it is about 0.57.
  EXPECT_FALSE(SphereOverlapsShape(BOX, {1.5f, 2.5f, 0}, 0.6f));  // near the edge's bounds only
  EXPECT_TRUE(SphereOverlapsShape(BOX, {1.4f, 2.4f, 0}, 0.6f));
  EXPECT_TRUE(SphereOverlapsShape(SPHERE, {0, 2.5f, 0}, 1.0f));
  EXPECT_FALSE(SphereOverlapsShape(SPHERE, {0, 2.6f, 0}, 1.0f));
  EXPECT_TRUE(SphereOverlapsShape(CAPSULE, {0, 2.4f, 0}, 1.0f));  // cap reaches y = 1.5
  EXPECT_FALSE(SphereOverlapsShape(CAPSULE, {0.9f, 1.9f, 0}, 0.4f));
}

}  // namespace
}  // namespace engine
