#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "engine/ui/ui_actions.h"

namespace game {

class Turret;
class TurretLevelHandler;
class TurretMover;
class TurretPointer;

/// Owns the turret templates and the per-kind upgrade groups, makes every turret of the main
/// scene and keeps the saved list of turrets in the store, in two groups (normal and legend)
/// with their own keys and slot numbers.
class TurretManager : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(TurretManager)

 public:
  /// The manager of the loaded main scene.
  static inline engine::Ref<TurretManager> instance;

  // Editor-set, in declaration order.
  std::vector<engine::TemplateRef> turretPrefabs;                   ///< normal group, by kind
  std::vector<engine::TemplateRef> legendTurretPrefabs;             ///< legend group, by kind
  std::vector<engine::Ref<TurretLevelHandler>> turretLevels;        ///< by kind
  std::vector<engine::Ref<TurretLevelHandler>> legendTurretLevels;  ///< by kind
  std::string turretSpawn;  ///< clip played when a turret is created

  void DeclareFields(engine::FieldList& f) override;
  /// The remove popup's confirm button is bound in scene data to "RemoveTurret".
  SCRAPLINE_UI_ACTIONS(TurretManager, RemoveTurret)

  /// Makes the saved turrets of both groups (normal first, slots in increasing order). Absent
  /// kind or position keys read as 0, like every absent key. A slot whose kind has no
  /// template, or whose position is not a number, is skipped with a log line; a stored count
  /// beyond what the game can reach is cut to MaxGroupCount. The store is left as it is.
  void SpawnTurrets();
  /// Makes a new turret of that kind at a free place (the turret mover's) and saves it in the
  /// next slot. The buyer checks the limit and takes the price first. Returns the new turret,
  /// or none when the kind has no template or no free place is left (then nothing is saved).
  Turret* CreateTurret(int32_t number, bool isLegend);
  /// The same at a place found before (the buyer looks for one before it takes the price).
  Turret* CreateTurret(int32_t number, bool isLegend, const glm::vec3& pos);
  /// Removes the turret the pointer selected: every later slot of its group moves down by one
  /// (the store is the truth: a slot whose live turret is missing is moved all the same), its
  /// object goes, and the counts drop. Then the remove button and popup close and the turret
  /// count is shown again, also when nothing was selected.
  void RemoveTurret();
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
  /// The most turrets a group can hold: the sum of its kinds' count limits (maxLevel of each
  /// kind's count level).
  int32_t MaxGroupCount(bool isLegend) const;

 protected:
  void OnCreate() override;
  void OnFirstRun() override;
  void OnDestroy() override;

 private:
  void SpawnGroup(bool isLegend);
  /// Takes `p` out of its group's saved list and destroys it.
  void RemoveSlot(Turret& p);
  /// The mover and pointer of the surviving game manager, found again at every call.
  static TurretMover* Mover();
  static TurretPointer* Pointer();
};

}  // namespace game
