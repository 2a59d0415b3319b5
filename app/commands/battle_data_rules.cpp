/*
 * Opens the data folder in a world of its own and looks through the templates for the normal
 * battle's component. Broken wave tables go into the returned report as problems, while enemy
 * numbers that the battle replaces go into the caller's notes, which do not fail the check. The
 * small helpers at the top word the place and the range for those messages. A folder that does not
 * open gives an empty report and no notes.
 */
#include "app/commands/battle_data_rules.h"

#include <typeinfo>

#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "game/battle/battle_manager.h"
#include "game/core/limits.h"
#include "game/enemy/enemy.h"

namespace app {

namespace {

constexpr std::size_t CHAPTER_STAGES = 9;

// "components[2]": where a component of a template's top object is written.
std::string ComponentPlace(const engine::Entity& templ, const engine::Component& component) {
  // The match is by address, not by type, so two components of the same type still get their own
  // index. An enemy component found deeper in the subtree matches none of these and gets the
  // general wording below.
  const auto& all = templ.Components();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].get() == &component) {
      return "components[" + std::to_string(i) + "]";
    }
  }
  return "a component of a child";
}

// A range's high end is exclusive, so low 3 and high 6 read "3 to 5". An empty range, such as low
// 3 and high 3, reads "3 to 3", matching how the note test below treats it.
std::string Span(game::WaveRules::DrawRange range) {
  const int high = range.high > range.low ? range.high - 1 : range.low;
  return std::to_string(range.low) + " to " + std::to_string(high);
}

void CheckTables(const game::WaveRules& waves, const std::string& at, engine::DataReport& report) {
  // The sizes must be settled first: the loop below indexes both tables up to CHAPTER_STAGES, so a
  // shorter one would be read past its end. Hence the return after reporting.
  if (waves.enemyCountMin.size() != CHAPTER_STAGES ||
      waves.enemyCountMax.size() != CHAPTER_STAGES) {
    report.Add(at + ".enemyCountMin, enemyCountMax: expected " + std::to_string(CHAPTER_STAGES) +
               " entries each, one per stage of a chapter, got " +
               std::to_string(waves.enemyCountMin.size()) + " and " +
               std::to_string(waves.enemyCountMax.size()));
    return;
  }
  for (std::size_t i = 0; i < CHAPTER_STAGES; ++i) {
    if (waves.enemyCountMin[i] > waves.enemyCountMax[i]) {
      report.Add(at + ".enemyCountMin[" + std::to_string(i) +
                 "]: " + std::to_string(waves.enemyCountMin[i]) + " is above enemyCountMax[" +
                 std::to_string(i) + "] (" + std::to_string(waves.enemyCountMax[i]) + ")");
    }
  }
}

void NoteOverwritten(const game::WaveRules& waves, const std::string& battleFile,
                     const engine::TemplateRef& kind, const std::string& templatesDir,
                     std::vector<std::string>& notes) {
  const engine::Entity* templ = kind.Get();
  const game::Enemy* enemy = templ ? templ->GetComponentInSubtree<game::Enemy>(true) : nullptr;
  // Without a resolved template or an enemy component in it there is no number to compare, so no
  // note is made.
  if (!enemy) {
    return;
  }
  const auto note = [&](const char* field, int32_t value, game::WaveRules::DrawRange first,
                        const std::string& given) {
    // A value the battle could draw at the start is not worth a note. The max keeps an empty range
    // matching its own low end: low 5 and high 5 accept exactly 5.
    if (value >= first.low && value < std::max(first.high, first.low + 1)) {
      return;
    }
    notes.push_back(templatesDir + kind.name + ".json: " + ComponentPlace(*templ, *enemy) + "." +
                    field + ": note: the normal battle sets the " + field + " of every " +
                    kind.name + " it spawns (" + given + "), so this " + std::to_string(value) +
                    " is not used there; its numbers are in " + battleFile);
  };
  // Health is drawn by stage and player level, damage by player level alone. So the health note
  // quotes the ranges of two stages and the damage note just one.
  const game::WaveRules::DrawRange firstHealth = waves.HealthRange(game::MIN_STAGE, 1);
  note("health", enemy->health, firstHealth,
       Span(firstHealth) + " at stage 1 and player level 1, " +
           Span(waves.HealthRange(game::MAX_STAGE - 1, 1)) + " at stage " +
           std::to_string(game::MAX_STAGE - 1));
  const game::WaveRules::DrawRange firstDamage = waves.DamageRange(1);
  note("damage", enemy->damage, firstDamage, Span(firstDamage) + " at player level 1");
}

}  // namespace

engine::DataReport CheckBattleDataRules(const std::string& dataDir,
                                        std::vector<std::string>& notes) {
  engine::DataReport report;
  engine::World world;
  engine::SceneFiles files;
  if (!files.Open(world, dataDir).Ok()) {
    return report;  // the loader's own check reports it
  }
  const std::string templatesDir = dataDir + "/templates/";
  for (const std::string& name : world.TemplateNames()) {
    const engine::Entity* templ = world.FindTemplate(name);
    for (const auto& component : templ->Components()) {
      // Only the normal battle itself: the boss and time battles draw no waves.
      const auto& held = *component;  // typeid of a plain reference evaluates nothing twice
      // The exact type is compared because a dynamic_cast would also accept classes derived from
      // BattleManager. This test is also what makes the static_cast below valid.
      if (typeid(held) != typeid(game::BattleManager)) {
        continue;
      }
      const auto& battle = static_cast<const game::BattleManager&>(*component);
      const std::string file = templatesDir + name + ".json";
      CheckTables(battle.waves, file + ": " + ComponentPlace(*templ, battle), report);
      for (const engine::TemplateRef& kind : battle.enemies) {
        NoteOverwritten(battle.waves, file, kind, templatesDir, notes);
      }
    }
  }
  return report;
}

}  // namespace app
