/*
 * Publishes the material's colour, emission and flat shading as named fields.
 */
#include "engine/render/material.h"
#include "engine/core/object/fields.h"

namespace engine {

void Material::DeclareFields(FieldList& f) {
  f.Field("color", color);
  f.Field("emission", emission);
  f.Field("flatShading", flatShading);
}

}  // namespace engine
