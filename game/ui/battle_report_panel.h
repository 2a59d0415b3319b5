#pragma once

#include <string>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/battle_report.h"

namespace game {

/// The battle report on the end panel: how the battle ended, what it achieved, and the damage
/// of each turret as a bar chart (bars filled in proportion to the best turret's damage).
/// Every reference may be left unset; rows beyond the turrets of the battle are hidden.
class BattleReportPanel : public engine::Component {
  SCRAPLINE_COMPONENT(BattleReportPanel)

 public:
  // Editor-set.
  engine::Ref<engine::Text> endText;
  std::string lostText;
  std::string quitText;
  std::string finishedText;
  std::string noTurretText;
  std::string bossWonText;
  std::string bossLostText;
  /// The figures, composite format: {0} stages cleared, {1} coins, {2} gems, {3} kills,
  /// {4} the time fought as m:ss.
  engine::Ref<engine::Text> summaryText;
  std::string summaryFormat;
  /// Shown unless the battle had no turret.
  engine::Ref<engine::Entity> details;
  /// The panel's own height with the details and without them (canvas units); 0 keeps it.
  float fullHeight = 0.0f;
  float compactHeight = 0.0f;
  /// The chart's rows, best turret first: the row, its name, its bar and its figure.
  std::vector<engine::Ref<engine::Entity>> damageRows;
  std::vector<engine::Ref<engine::Text>> damageNames;
  std::vector<engine::Ref<engine::Image>> damageBars;
  std::vector<engine::Ref<engine::Text>> damageValues;
  /// Names of the turret kinds by kind number, regular and legend.
  std::vector<std::string> turretNames;
  std::vector<std::string> legendTurretNames;

  void DeclareFields(engine::FieldList& f) override;

  void Show(const BattleReport& report);
};

/// Game seconds as "m:ss" (minutes unbounded); negative or NaN reads 0:00.
std::string FightTimeText(double seconds);

}  // namespace game
