#include "engine/math/camera_projection.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace engine {

namespace {

glm::vec3 Forward(const CameraPose& pose) {
  return pose.rotation * glm::vec3(0, 0, 1);
}
glm::vec3 Up(const CameraPose& pose) {
  return pose.rotation * glm::vec3(0, 1, 0);
}

}  // namespace

glm::mat4 ViewMatrix(const CameraPose& pose) {
  return glm::lookAtLH(pose.position, pose.position + Forward(pose), Up(pose));
}

glm::mat4 ProjectionMatrix(const CameraProjection& projection, float aspect) {
  // A degenerate viewport would divide by zero below; keep the matrix finite instead.
  aspect = std::max(aspect, 1e-6f);
  if (projection.orthographic) {
    const float h = projection.orthographicSize;
    const float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, projection.nearClip, projection.farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(projection.fieldOfView), aspect, projection.nearClip,
                               projection.farClip);
}

float ViewportAspect(const CameraProjection& projection, glm::vec2 screenSize) {
  const glm::vec4 rect = projection.viewport.PixelRect(screenSize);
  return rect.w > 0.0f ? rect.z / rect.w : 1.0f;
}

glm::vec3 WorldToScreen(const CameraPose& pose, const CameraProjection& projection,
                        glm::vec2 screenSize, const glm::vec3& worldPoint) {
  const glm::vec4 rect = projection.viewport.PixelRect(screenSize);
  const glm::vec4 view = ViewMatrix(pose) * glm::vec4(worldPoint, 1.0f);
  const glm::vec4 clip =
      ProjectionMatrix(projection, ViewportAspect(projection, screenSize)) * view;
  // A point in the camera's own plane has no picture position; report the viewport centre.
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  return {rect.x + (ndc.x + 1.0f) * 0.5f * rect.z, rect.y + (ndc.y + 1.0f) * 0.5f * rect.w, view.z};
}

Ray RayThroughScreenPoint(const CameraPose& pose, const CameraProjection& projection,
                          glm::vec2 screenSize, glm::vec2 screenPoint) {
  const glm::vec4 rect = projection.viewport.PixelRect(screenSize);
  const glm::vec2 ndc(rect.z > 0.0f ? (screenPoint.x - rect.x) / rect.z * 2.0f - 1.0f : 0.0f,
                      rect.w > 0.0f ? (screenPoint.y - rect.y) / rect.w * 2.0f - 1.0f : 0.0f);
  const float aspect = std::max(ViewportAspect(projection, screenSize), 1e-6f);
  // Worked out in camera space rather than by inverting the projection, so that a ray through
  // the middle of the picture is exactly the camera's forward axis.
  Ray ray;
  if (projection.orthographic) {
    const float h = projection.orthographicSize;
    const glm::vec3 local(ndc.x * h * aspect, ndc.y * h, projection.nearClip);
    ray.origin = pose.position + pose.rotation * local;
    ray.direction = glm::normalize(Forward(pose));
  } else {
    const float t = std::tan(glm::radians(projection.fieldOfView) * 0.5f);
    const glm::vec3 local(ndc.x * t * aspect, ndc.y * t, 1.0f);
    ray.origin = pose.position + pose.rotation * (local * projection.nearClip);
    ray.direction = glm::normalize(pose.rotation * local);
  }
  return ray;
}

}  // namespace engine
