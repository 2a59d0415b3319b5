#pragma once

#include "engine/core/object/component.h"
#include "engine/render/draw_list.h"

namespace engine {

/// A surface look that mesh renderers point at. Pure data: it works on an inactive entity
/// (a "Looks" child of a template, say) and in templates, and several renderers may share it.
class Material : public Component {
  SCRAPLINE_COMPONENT(Material)
 public:
  Color color{0.8f, 0.8f, 0.8f, 1.0f};
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};
  bool flatShading = false;

  void DeclareFields(FieldList& f) override;
  MaterialLook Look() const { return {color, emission, flatShading}; }
};

}  // namespace engine
