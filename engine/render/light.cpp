/*
 * Publishes the light's settings as named fields and copies them into the plain Lighting struct
 * that the renderer reads.
 */
#include "engine/render/light.h"

#include "engine/core/object/fields.h"
#include "engine/core/object/transform.h"

namespace engine {

void Light::DeclareFields(FieldList& f) {
  f.Field("color", color);
  f.Field("intensity", intensity);
  f.Field("ambientColor", ambientColor);
  f.Field("shadowStrength", shadowStrength);
  f.Field("groundHeight", groundHeight);
}

Lighting Light::ToLighting() const {
  Lighting l;
  // The way the light travels; the mesh shader negates it to point towards the light.
  l.direction = GetTransform().Forward();
  l.color = color;
  l.intensity = intensity;
  l.ambient = ambientColor;
  l.shadowStrength = shadowStrength;
  l.groundHeight = groundHeight;
  return l;
}

}  // namespace engine
