/*
 * Turns a camera component's fields and its entity's transform into the plain values that drawing
 * and screen math take. Pose and Projection are built afresh on each call, so field changes count
 * at once; View and both screen point conversions are built on them. The conversions take the
 * screen size from the world's input system.
 */
#include "engine/render/camera.h"

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"

namespace engine {

void Camera::DeclareFields(FieldList& f) {
  f.Field("orthographic", orthographic);
  f.Field("fieldOfView", fieldOfView);
  f.Field("orthographicSize", orthographicSize);
  f.Field("nearClip", nearClip);
  f.Field("farClip", farClip);
  f.Field("viewport", viewport);
  f.Field("depth", depth);
  f.Field("clearSolid", clearSolid);
  f.Field("backgroundColor", backgroundColor);
  f.Field("cullingMask", cullingMask);
}

CameraPose Camera::Pose() const {
  const Transform& t = GetTransform();
  return {t.Position(), t.Rotation()};
}

CameraProjection Camera::Projection() const {
  CameraProjection p;
  p.fieldOfView = fieldOfView;
  p.nearClip = nearClip;
  p.farClip = farClip;
  p.orthographic = orthographic;
  p.orthographicSize = orthographicSize;
  p.viewport = GetViewport();
  return p;
}

CameraView Camera::View() const {
  CameraView v;
  v.pose = Pose();
  v.projection = Projection();
  v.clearSolid = clearSolid;
  v.clearColor = backgroundColor;
  // Goes from signed to unsigned with the same bits, so -1 becomes a mask with all 32 layers set.
  v.cullingMask = static_cast<std::uint32_t>(cullingMask);
  return v;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return WorldToScreen(Pose(), Projection(), glm::vec2(GetInput(GetWorld()).ScreenSize()), world);
}

Ray Camera::RayThroughScreenPoint(glm::vec2 screenPoint) const {
  // The engine:: prefix is needed: the bare name would find this method instead of the free
  // function.
  return engine::RayThroughScreenPoint(Pose(), Projection(),
                                       glm::vec2(GetInput(GetWorld()).ScreenSize()), screenPoint);
}

// One walk serves both choices: the first usable camera is kept as the fallback while the search
// for a tagged one goes on. The result is null when no camera is active and enabled.
Camera* Camera::Primary(World& world) {
  Camera* first = nullptr;
  Camera* primary = nullptr;
  world.ForEachComponent<Camera>([&](Camera& c) {
    if (!c.IsActiveAndEnabled()) {
      return true;
    }
    if (c.GetEntity().HasTag("PrimaryCamera")) {
      primary = &c;
      return false;
    }
    if (first == nullptr) {
      first = &c;
    }
    return true;
  });
  return primary ? primary : first;
}

}  // namespace engine
