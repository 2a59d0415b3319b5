#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/object/template_ref.h"

namespace game {

class Turret;
class TurretLevelHandler;

/// Owns the turret templates and the per-kind upgrade groups, makes every turret of the main
/// scene and keeps the saved list of turrets in the store, in two groups (normal and legend)
/// with their own keys and slot numbers.
class TurretManager : public engine::Component {
  SCRAPLINE_COMPONENT(TurretManager)

 public:
  /// The manager of the loaded main scene.
  static inline engine::Ref<TurretManager> instance;

  /// Slots restored per group at most, so a damaged count cannot stall the start.
  static constexpr int32_t MAX_RESTORED_TURRETS = 100;

  // Editor-set, in declaration order.
  std::vector<engine::TemplateRef> turretPrefabs;                   ///< normal group, by kind
  std::vector<engine::TemplateRef> legendTurretPrefabs;             ///< legend group, by kind
  std::vector<engine::Ref<TurretLevelHandler>> turretLevels;        ///< by kind
  std::vector<engine::Ref<TurretLevelHandler>> legendTurretLevels;  ///< by kind
  std::string turretSpawn;  ///< clip played when a turret is created

  void DeclareFields(engine::FieldList& f) override;

  /// Makes the saved turrets of both groups (normal first, slots in increasing order). A
  /// slot that cannot be restored (unknown kind, missing position, damaged count) is skipped
  /// with a log line; the store is left as it is.
  void SpawnTurrets();
  /// Makes a new turret of that kind at a free place and saves it in the next slot. The
  /// buyer checks the limit and takes the price first. Returns the new turret, or none when
  /// the kind has no template (then nothing is saved).
  Turret* CreateTurret(int32_t number, bool isLegend);
  /// All live turrets (active objects tagged "Player"), in the engine's order.
  std::vector<Turret*> GetTurrets() const;
  /// Live turrets of one kind of one group.
  std::vector<Turret*> GetTurrets(int32_t number, bool isLegend) const;
  /// The live turret of a group in that slot, or none.
  Turret* GetTurret(int32_t id, bool isLegend) const;
  /// Re-applies every placed turret's damage, range and health from the current levels.
  void UpdateTurretInfo();

  /// The template of a kind, or none when the kind is outside the group.
  const engine::Entity* TurretPrefab(int32_t number, bool isLegend) const;
  /// The upgrade group of a kind, or none.
  TurretLevelHandler* LevelGroup(int32_t number, bool isLegend) const;

 protected:
  void OnCreate() override;
  void OnFirstRun() override;
  void OnDestroy() override;

 private:
  void SpawnGroup(bool isLegend);
  /// A free ground place for a new turret (y = 0).
  glm::vec3 FreePlace();
};

}  // namespace game
