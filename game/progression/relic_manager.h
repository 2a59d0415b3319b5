#pragma once

#include <vector>

#include "engine/object/component.h"
#include "engine/object/fields.h"
#include "engine/object/ref.h"
#include "game/progression/level_handler.h"
#include "game/progression/relic.h"

namespace game {

/// The ten relic levels of the main scene. So far only what the level handlers read.
class RelicManager : public engine::Component {
  SCRAPLINE_COMPONENT(RelicManager)

 public:
  static inline engine::Ref<RelicManager> instance;

  /// One level per relic, indexed by `Relic`.
  std::vector<engine::Ref<LevelHandler>> relicLevels;

  void DeclareFields(engine::FieldList& f) override { f.Field("relicLevels", relicLevels); }

  /// The level handler of `relic`, or nullptr when it is not set.
  LevelHandler* GetLevel(Relic relic) const {
    const auto i = static_cast<size_t>(relic);
    return i < relicLevels.size() ? relicLevels[i].Get() : nullptr;
  }

 protected:
  void OnCreate() override { instance = this; }
};

}  // namespace game
