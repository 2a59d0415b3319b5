/*
 * Turns a renderer's fields into the two values that decide how it is drawn, a mesh description
 * and a look, falling back to the default look without a material.
 */
#include "engine/render/mesh_renderer.h"
#include "engine/core/object/fields.h"

namespace engine {

void MeshRenderer::DeclareFields(FieldList& f) {
  f.Field("shape", shape);
  f.Field("size", size);
  f.Field("segments", segments);
  f.Field("smooth", smooth);
  f.Field("material", material);
  f.Field("castShadows", castShadows);
}

MeshDesc MeshRenderer::Mesh() const {
  MeshDesc d{shape, size, segments, smooth};
  return d;
}

MaterialLook MeshRenderer::Look() const {
  Material* m = material.Get();
  return m != nullptr ? m->Look() : MaterialLook{};
}

}  // namespace engine
