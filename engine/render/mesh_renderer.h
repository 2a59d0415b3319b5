#pragma once

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/enum_names.h"
#include "engine/core/object/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"

namespace engine {

SCRAPLINE_ENUM(MeshShape, "Box", "Sphere", "Cylinder", "Capsule", "Cone", "Plane")

/// Draws a procedural mesh at its entity's transform with a material's look. Renderers with
/// the same mesh (shape, size, segments, smoothness) and the same look are drawn together.
class MeshRenderer : public Component {
  SCRAPLINE_COMPONENT(MeshRenderer)
 public:
  MeshShape shape = MeshShape::Box;
  glm::vec3 size{1.0f, 1.0f, 1.0f};  ///< Full extents in metres before the transform's scale.
  std::int32_t segments = 16;
  bool smooth = true;
  /// None draws a plain light grey.
  Ref<Material> material;
  bool castShadows = true;

  void DeclareFields(FieldList& f) override;

  Material* GetMaterial() const { return material.Get(); }
  /// Swaps the look at run time (a broken turret turns grey); null restores the plain grey.
  void SetMaterial(Material* m) { material = Ref<Material>(m); }
  MeshDesc Mesh() const;
  MaterialLook Look() const;
};

}  // namespace engine
