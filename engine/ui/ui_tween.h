#pragma once

#include <glm/vec2.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"

namespace engine {

class Visual;
class UiRect;
class Text;

/// Plays a short motion on a UI element each time it is activated: it rises by `rise`
/// (canvas units) over `duration` seconds, starts `popScale` times its text size and
/// settles in the first fifth, and fades out over the last `fadePortion` of the time.
/// Floating damage numbers and labels use it; it leaves the element as it found it when
/// deactivated, so pooled copies start fresh.
class UiTween : public Component {
  SCRAPLINE_COMPONENT(UiTween)

 public:
  float duration = 0.8f;
  glm::vec2 rise{0.0f, 60.0f};
  float popScale = 1.0f;
  float fadePortion = 0.5f;

  void DeclareFields(FieldList& f) override;

 protected:
  void OnActivate() override;
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  void Apply(float t);

  float elapsed_ = 0.0f;
  Ref<UiRect> rect_;
  Ref<Visual> visual_;
  Ref<Text> text_;
  glm::vec2 startPosition_{0.0f};
  float baseAlpha_ = 1.0f;
  int baseFontSize_ = 0;
};

}  // namespace engine
