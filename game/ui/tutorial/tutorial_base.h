#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "engine/core/time/sequence.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace game {

/// What the three tutorial managers share: the stage texts, the label that shows them, the
/// pointer picture and where it goes at each stage. The pointer is made from `pointerPrefab`
/// under the object named "UICanvas" at the first run and starts hidden.
class TutorialBase : public engine::Component {
 public:
  /// How far below the target's centre the pointer's tip goes, in canvas units.
  static constexpr float POINTER_DROP = 1.3f;

  // Editor-set.
  std::vector<std::string> tutorials;                        ///< the text of each stage
  engine::Ref<engine::Text> text;                            ///< shows the current stage's text
  std::vector<engine::Ref<engine::Entity>> pointTransforms;  ///< pointer target per stage
  engine::TemplateRef pointerPrefab;
  /// Where on its target the pointer's tip goes at each stage, in shares of the target's
  /// rectangle ((0.5, 1) is the middle of its top edge), so that the pointer leaves the
  /// control and its label in view. A stage past the list, or a negative entry, puts the tip
  /// just below the target's centre.
  std::vector<glm::vec2> pointerAnchors;
  /// The banner with the stage text, and its height over the bottom of its parent at each
  /// stage, so that it stays clear of what the stage asks for; a negative entry, or a stage
  /// past the list, leaves it where it is.
  engine::Ref<engine::UiRect> banner;
  std::vector<float> bannerPlaces;

  /// The pointer made from `pointerPrefab`; none before the first run or without a template.
  engine::Ref<engine::Entity> pointer;

  void DeclareFields(engine::FieldList& f) override;

 protected:
  /// Makes the hidden pointer under "UICanvas" (skipped, with a log line, when either is
  /// missing).
  void MakePointer();
  /// Shows element `stage` of `tutorials` (an index past the list shows nothing new).
  void ShowText(int stage);
  /// The target of `stage`, or none when the list is short or the entry is unset.
  engine::Entity* PointTarget(int stage) const;
  /// Moves the pointer onto `target`, `downOffset` canvas units lower, and shows it; hides
  /// it when `target` is none.
  void PointAt(engine::Entity* target, float downOffset);
  /// Puts the pointer's tip on `spot` (canvas units), drawn above `target`'s part of the
  /// canvas, and shows it; hides it when `target` is none.
  void PointAtSpot(engine::Entity* target, glm::vec2 spot);
  /// Points at the target of `stage` as that stage places the pointer, and puts the banner
  /// where that stage wants it.
  void PointForStage(int stage);
  /// Shows or hides the pointer and the banner together.
  void ShowGuide(bool shown);
  /// Puts the pointer in the draw order right after the part of its canvas that holds
  /// `target`, so a menu or popup opened over that part covers the pointer as well.
  void DrawPointerAbove(engine::Entity& target);
  void DestroyPointer();
  /// The stage loop of the two screens' halves: while the shared counter is below the last
  /// stage, shows its text, points at its target and runs `checkComplete` (which advances
  /// the counter), then waits a frame and reads the counter again.
  engine::Sequence SharedStageLoop(std::function<engine::Sequence(int)> checkComplete);

  /// Declares the fields in their order; `between` runs after `pointerPrefab` and before
  /// `pointer`, for a subclass's own field.
  template <class F>
  void DeclareSharedFields(engine::FieldList& f, F&& between) {
    f.Field("tutorials", tutorials);
    f.Field("text", text);
    f.Field("pointTransforms", pointTransforms);
    f.Field("pointerPrefab", pointerPrefab);
    f.Field("pointerAnchors", pointerAnchors);
    f.Field("banner", banner);
    f.Field("bannerPlaces", bannerPlaces);
    between();
    f.Field("pointer", pointer);
  }
};

}  // namespace game
