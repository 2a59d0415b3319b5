#pragma once

#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/fields.h"
#include "engine/object/ref.h"
#include "game/progression/level_handler.h"
#include "game/progression/relic.h"

namespace game {

/// The ten relic levels of the main scene, one per `Relic`; their values are read where each
/// bonus applies.
class RelicManager : public engine::Component {
  SCRAPLINE_COMPONENT(RelicManager)

 public:
  static inline engine::Ref<RelicManager> instance;

  /// One level per relic, indexed by `Relic`. Editor-set.
  std::vector<engine::Ref<LevelHandler>> relicLevels;

  void DeclareFields(engine::FieldList& f) override;

  /// The level handler of `relic`, or nullptr when it is not set.
  LevelHandler* GetLevel(Relic relic) const;
  /// The store key of a relic's level ("RelicGiantHammerData" ... "RelicLuckyCloverData");
  /// empty for any other value.
  static std::string_view GetRelicData(Relic relic);

 protected:
  void OnCreate() override { instance = this; }
  void OnDestroy() override;
};

/// The value of a relic's level, 0 while there is no relic manager or no such level.
float RelicValue(Relic relic);

}  // namespace game
