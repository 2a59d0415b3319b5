#pragma once

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"

namespace game {

/// Tells the player once per run, on screen, that the save was found damaged and this run
/// started afresh, and that a backup can be restored (the log says which and how): when the
/// store was opened after moving a damaged file aside, `notice` is shown at the first run of
/// this component. Its text, looks and how long it stays are scene data.
class DamagedSaveNotice : public engine::Component {
  SCRAPLINE_COMPONENT(DamagedSaveNotice)

 public:
  engine::Ref<engine::Entity> notice;  ///< editor-set; inactive until shown

  void DeclareFields(engine::FieldList& f) override;

  /// For tests: a new run.
  static void ResetForTesting() { shown = false; }

 protected:
  void OnFirstRun() override;

 private:
  static inline bool shown = false;
};

}  // namespace game
