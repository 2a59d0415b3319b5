#pragma once

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"

namespace game {

/// Tells the player once per run, on screen, that progress is no longer being saved (the
/// disk is full): the first frame the store reports a failed save, `notice` is shown. Its
/// text, looks and how long it stays are scene data.
class SaveFailureNotice : public engine::Component {
  SCRAPLINE_COMPONENT(SaveFailureNotice)

 public:
  engine::Ref<engine::Entity> notice;  ///< editor-set; inactive until shown

  void DeclareFields(engine::FieldList& f) override;

  /// Whether this run has shown the notice (on any screen).
  static bool WasShown() { return shown; }
  /// For tests: a new run.
  static void ResetForTesting() { shown = false; }

 protected:
  void OnFrame() override;

 private:
  static inline bool shown = false;
};

}  // namespace game
