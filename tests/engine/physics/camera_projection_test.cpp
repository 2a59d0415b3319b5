#include "engine/math/camera_projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

CameraPose LookingDownAt55Degrees() {
  CameraPose pose;
  pose.position = {0.0f, 10.0f, -7.0f};
  pose.rotation = glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0));
  return pose;
}

TEST(CameraProjection, RayThroughCentreOfPillarboxedViewportIsTheForwardAxis) {
  const CameraPose pose = LookingDownAt55Degrees();
  CameraProjection projection;
  projection.viewport = {0.125f, 0.0f, 0.75f, 1.0f};  // 9:16 picture on a 1536 x 2048 screen
  const glm::vec2 screen(1536.0f, 2048.0f);
  const glm::vec2 centre(0.125f * 1536.0f + 0.5f * 0.75f * 1536.0f, 1024.0f);

  const Ray ray = RayThroughScreenPoint(pose, projection, screen, centre);

  const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
  ExpectNear(ray.direction, forward);
  ExpectNear(ray.origin, pose.position + forward * projection.nearClip);
  // The picture's left edge (not the screen's) is the left side of the frustum.
  const Ray edge = RayThroughScreenPoint(pose, projection, screen, {192.0f, 1024.0f});
  const glm::vec3 local = glm::inverse(pose.rotation) * edge.direction;
  const float aspect = 1152.0f / 2048.0f;
  EXPECT_NEAR(-local.x / local.z, std::tan(glm::radians(30.0f)) * aspect, 1e-5f);
  EXPECT_NEAR(local.y, 0.0f, 1e-6f);
}

TEST(CameraProjection, RayThroughScreenPointInvertsWorldToScreen) {
  const CameraPose pose = LookingDownAt55Degrees();
  const glm::vec2 screen(540.0f, 960.0f);
  for (bool orthographic : {false, true}) {
    CameraProjection projection;
    projection.orthographic = orthographic;
    projection.viewport = {0.0f, 0.1f, 1.0f, 0.8f};
    for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, 0, 2), glm::vec3(-2, 1, 6)}) {
      const glm::vec3 screenPoint = WorldToScreen(pose, projection, screen, world);
      EXPECT_GT(screenPoint.z, 0.0f);
      const Ray ray = RayThroughScreenPoint(pose, projection, screen, glm::vec2(screenPoint));
      // The ray passes through the world point: the nearest point on it is the point itself.
      const float along = glm::dot(world - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), world, 1e-3f);
    }
  }
}

TEST(CameraProjection, LeftHandedAxes) {
  CameraPose pose;  // at the origin looking down +Z
  CameraProjection projection;
  const glm::vec2 screen(800.0f, 600.0f);
  const glm::vec3 ahead = WorldToScreen(pose, projection, screen, {0, 0, 10});
  EXPECT_NEAR(ahead.x, 400.0f, 1e-3f);
  EXPECT_NEAR(ahead.y, 300.0f, 1e-3f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-5f);
  const glm::vec3 rightUp = WorldToScreen(pose, projection, screen, {1, 1, 10});
  EXPECT_GT(rightUp.x, 400.0f);  // +X is to the right
  EXPECT_GT(rightUp.y, 300.0f);  // +Y is up, pixels count from the bottom
  EXPECT_LT(WorldToScreen(pose, projection, screen, {0, 0, -5}).z, 0.0f);
}

}  // namespace
}  // namespace engine
