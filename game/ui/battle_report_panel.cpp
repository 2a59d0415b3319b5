/*
 * Fills the end panel from one BattleReport in a single pass: the ending line, the panel's height,
 * the summary figures, then the damage chart. Show keeps no state between calls and sets every
 * chart row's visibility again, so the panel can be reused for the next battle. The chart is
 * sorted on a copy, and the parallel widget lists are read by the same row index.
 */
#include "game/ui/battle_report_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/fields.h"
#include "engine/ui/ui_rect.h"
#include "game/core/amount_text.h"
#include "game/core/format.h"

namespace game {

void BattleReportPanel::DeclareFields(engine::FieldList& f) {
  f.Field("endText", endText);
  f.Field("lostText", lostText);
  f.Field("quitText", quitText);
  f.Field("finishedText", finishedText);
  f.Field("noTurretText", noTurretText);
  f.Field("bossWonText", bossWonText);
  f.Field("bossLostText", bossLostText);
  f.Field("summaryText", summaryText);
  f.Field("summaryFormat", summaryFormat);
  f.Field("details", details);
  f.Field("fullHeight", fullHeight);
  f.Field("compactHeight", compactHeight);
  f.Field("damageRows", damageRows);
  f.Field("damageNames", damageNames);
  f.Field("damageBars", damageBars);
  f.Field("damageValues", damageValues);
  f.Field("turretNames", turretNames);
  f.Field("legendTurretNames", legendTurretNames);
}

// Fractions are dropped: 125.9 s becomes 125, then 2 and 5, shown as 2:05. NaN fails the
// comparison and so takes the 0 branch.
std::string FightTimeText(double seconds) {
  const int64_t whole = seconds > 0.0 ? static_cast<int64_t>(std::floor(seconds)) : 0;
  return Format("{0}:{1:D2}", whole / 60, whole % 60);
}

namespace {

// Null for an index past the end as well as for an unset reference, so the name, bar and value
// lists may be shorter than damageRows.
template <class C>
C* At(const std::vector<engine::Ref<C>>& refs, size_t i) {
  return i < refs.size() ? refs[i].Get() : nullptr;
}

}  // namespace

// Kept whole: one line of the report per thing the battle achieved.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void BattleReportPanel::Show(const BattleReport& report) {
  if (engine::Text* t = endText.Get()) {
    switch (report.end) {
      case BattleEnd::Lost:
        t->SetText(lostText);
        break;
      case BattleEnd::Quit:
        t->SetText(quitText);
        break;
      case BattleEnd::NoTurret:
        t->SetText(noTurretText);
        break;
      case BattleEnd::Finished:
        t->SetText(finishedText);
        break;
      case BattleEnd::BossWon:
        t->SetText(bossWonText);
        break;
      case BattleEnd::BossLost:
        t->SetText(bossLostText);
        break;
    }
  }
  const bool hasDetails = report.end != BattleEnd::NoTurret;
  if (engine::Entity* d = details.Get()) {
    d->SetActive(hasDetails);
  }
  const float height = hasDetails ? fullHeight : compactHeight;
  // A height of 0 leaves the rect as it is, including a height set by an earlier Show.
  if (auto* rect = GetEntity().GetComponent<engine::UiRect>(); rect && height > 0.0f) {
    rect->sizeDelta.y = height;
  }
  if (engine::Text* t = summaryText.Get()) {
    t->SetText(Format(summaryFormat, report.stagesCleared, FormatAmount(report.coins),
                      FormatAmount(report.gems), report.kills, FightTimeText(report.seconds)));
  }

  std::vector<TurretDamage> rows = report.turrets;
  // The stable sort keeps turrets of equal damage in the order of the report.
  std::stable_sort(rows.begin(), rows.end(), [](const TurretDamage& a, const TurretDamage& b) {
    return a.damage > b.damage;
  });
  int64_t best = 0;
  for (const TurretDamage& row : rows) {
    best = std::max(best, row.damage);
  }
  // Runs over the rows of the panel, not the turrets: with 5 rows and 8 turrets the three weakest
  // are left out, with 3 turrets the last two rows are hidden.
  for (size_t i = 0; i < damageRows.size(); ++i) {
    engine::Entity* row = damageRows[i].Get();
    const bool used = i < rows.size();
    if (row) {
      row->SetActive(used);
    }
    if (!used) {
      continue;
    }
    const TurretDamage& d = rows[i];
    const std::vector<std::string>& names = d.isLegend ? legendTurretNames : turretNames;
    if (engine::Text* name = At(damageNames, i)) {
      // A kind number that is negative or beyond the name list is shown as the plain number
      // instead of indexing out of range.
      const bool known = d.number >= 0 && static_cast<size_t>(d.number) < names.size();
      name->SetText(known ? names[static_cast<size_t>(d.number)] : FormatNumber(int64_t{d.number}));
    }
    if (engine::Image* bar = At(damageBars, i)) {
      // With a best of 1200, a turret that did 300 fills 0.25 of its bar. When no turret did
      // damage best is 0, and the bars are emptied rather than divided by zero.
      bar->fillAmount =
          best > 0 ? static_cast<float>(static_cast<double>(d.damage) / static_cast<double>(best))
                   : 0.0f;
    }
    if (engine::Text* value = At(damageValues, i)) {
      value->SetText(FormatAmount(d.damage));
    }
  }
}

}  // namespace game
