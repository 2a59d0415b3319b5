#pragma once

#include <string_view>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/fields.h"
#include "engine/core/object/ref.h"
#include "engine/ui/ui_actions.h"
#include "game/progression/relic.h"
#include "game/progression/relic_level_handler.h"

namespace game {

/// The ten relic levels of the main scene, one per `Relic`; their values are read where each
/// bonus applies.
class RelicManager : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(RelicManager)

 public:
  static inline engine::Ref<RelicManager> instance;

  /// One level per relic, indexed by `Relic`. Editor-set.
  std::vector<engine::Ref<RelicLevelHandler>> relicLevels;

  void DeclareFields(engine::FieldList& f) override;

  /// The level handler of `relic`, or nullptr when it is not set.
  RelicLevelHandler* GetLevel(Relic relic) const;
  /// False as soon as one relic is below its maximum; a level above the maximum counts as
  /// the maximum. Unset levels are skipped.
  bool IsAllMaxLevel() const;
  /// The relic purchase button: a random relic below its maximum gains a level, or the
  /// warning that every relic is at its maximum.
  void PurchaseRelic();
  /// Buys a level of a relic drawn uniformly among those below their maximum, at that
  /// relic's own price. Does nothing when there is none.
  void GetRandomRelic();
  /// The store key of a relic's level ("RelicGiantHammerData" ... "RelicLuckyCloverData");
  /// empty for any other value.
  static std::string_view GetRelicData(Relic relic);

 protected:
  void OnCreate() override { instance = this; }
  void OnDestroy() override;
  /// Scene data binds the relic purchase button to "PurchaseRelic".
  SCRAPLINE_UI_ACTIONS(RelicManager, PurchaseRelic)
};

/// The value of a relic's level, 0 while there is no relic manager or no such level.
float RelicValue(Relic relic);

}  // namespace game
