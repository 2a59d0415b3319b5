/*
 * Restores the placed turrets from the store when the scene first runs, then keeps the live
 * objects and the saved list in step as turrets are added and removed. Each group's list is a
 * count plus one set of keys per slot, numbered from 0 without gaps. A live turret's `id` is its
 * slot, the only link between the object and its keys: the mover also writes a dragged turret's
 * place through it. Adding appends at the stored count, while removing shifts the later slots
 * down, so both must change ids and keys together.
 */
#include "game/turret/turret_manager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/main_screen.h"
#include "game/progression/turret_level_handler.h"
#include "game/sound/sound_manager.h"
#include "game/turret/turret.h"
#include "game/turret/turret_keys.h"
#include "game/turret/turret_mover.h"
#include "game/turret/turret_pointer.h"

namespace game {

namespace {

// Serves log text only; store keys come from TurretKeys.
const char* GroupName(bool isLegend) {
  return isLegend ? "legend" : "normal";
}

}  // namespace

void TurretManager::DeclareFields(engine::FieldList& f) {
  f.Field("turretPrefabs", turretPrefabs);
  f.Field("legendTurretPrefabs", legendTurretPrefabs);
  f.Field("turretLevels", turretLevels);
  f.Field("legendTurretLevels", legendTurretLevels);
  f.Field("turretSpawn", turretSpawn);
}

void TurretManager::OnCreate() {
  instance = this;
}

void TurretManager::OnFirstRun() {
  SpawnTurrets();
}

void TurretManager::OnDestroy() {
  // A newer manager may already have put itself into `instance`; an older one that goes away later
  // must not clear that reference.
  if (instance.Get() == this) {
    instance.Reset();
  }
}

const engine::Entity* TurretManager::TurretPrefab(int32_t number, bool isLegend) const {
  const auto& prefabs = isLegend ? legendTurretPrefabs : turretPrefabs;
  // The kind can come straight from the store, so it is checked before it becomes an index: with 3
  // templates, kinds 0 to 2 pass, while 3 and -1 give none.
  if (number < 0 || static_cast<size_t>(number) >= prefabs.size()) {
    return nullptr;
  }
  return prefabs[static_cast<size_t>(number)].Get();
}

TurretLevelHandler* TurretManager::LevelGroup(int32_t number, bool isLegend) const {
  const auto& levels = isLegend ? legendTurretLevels : turretLevels;
  if (number < 0 || static_cast<size_t>(number) >= levels.size()) {
    return nullptr;
  }
  return levels[static_cast<size_t>(number)].Get();
}

void TurretManager::SpawnTurrets() {
  SpawnGroup(false);
  SpawnGroup(true);
}

int32_t TurretManager::MaxGroupCount(bool isLegend) const {
  // Summed in 64 bits and capped on return, so several large limits cannot overflow. A kind with
  // no group, no count level or a limit of 0 or less adds nothing: limits 5, 0 and 3 give 8. With
  // no groups wired the result is 0, and SpawnGroup then restores no turret.
  int64_t total = 0;
  for (const engine::Ref<TurretLevelHandler>& group :
       isLegend ? legendTurretLevels : turretLevels) {
    const TurretLevelHandler* kind = group.Get();
    const TurretCountLevelHandler* count = kind ? kind->countLevelHandler.Get() : nullptr;
    if (count && count->maxLevel > 0) {
      total += count->maxLevel;
    }
  }
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

void TurretManager::SpawnGroup(bool isLegend) {
  const engine::Store& store = engine::Store::Current();
  const TurretKeys& keys = TurretKeys::Of(isLegend);
  const char* group = GroupName(isLegend);
  int32_t count = store.GetInt(keys.count);
  if (count < 0) {
    engine::LogError(std::string("stored ") + group + " turret count " + std::to_string(count) +
                     " is negative; no " + group + " turret restored");
    return;
  }
  const int32_t most = MaxGroupCount(isLegend);
  if (count > most) {
    engine::LogError(std::string("stored ") + group + " turret count " + std::to_string(count) +
                     " is more than the game can reach (" + std::to_string(most) +
                     ", the sum of the kinds' limits); only the first " + std::to_string(most) +
                     " slots are restored");
    // Only the local count is cut, which bounds the loop below: a stored 12 with a limit of 8
    // restores slots 0 to 7.
    count = most;
  }
  for (int32_t i = 0; i < count; ++i) {
    const std::string slot = std::string(group) + " turret slot " + std::to_string(i);
    // Absent keys read as 0, as everywhere: such a slot holds kind 0 at x = 0, z = 0.
    const float x = store.GetFloat(Constant::Indexed(keys.posX, i));
    const float z = store.GetFloat(Constant::Indexed(keys.posZ, i));
    if (!std::isfinite(x) || !std::isfinite(z)) {
      engine::LogError(slot + " has a position that is not a number; skipped");
      // Skipping a slot does not renumber the ones after it. If slot 1 of 3 is unusable, the live
      // turrets get ids 0 and 2 and still match their own keys.
      continue;
    }
    const int32_t kind = store.GetInt(Constant::Indexed(keys.number, i));
    const engine::Entity* prefab = TurretPrefab(kind, isLegend);
    if (!prefab) {
      engine::LogError(slot + " holds kind " + std::to_string(kind) +
                       ", which has no template; skipped");
      continue;
    }
    // Only x and z are saved, so height is set to 0 and the rotation comes from the template.
    engine::Entity* made =
        GetWorld().Instantiate(*prefab, glm::vec3(x, 0.0f, z), prefab->GetTransform().Rotation());
    Turret* turret = made ? made->GetComponent<Turret>() : nullptr;
    if (!turret) {
      engine::LogError(slot + ": the template of kind " + std::to_string(kind) +
                       " has no turret; skipped");
      // The object already stands in the scene at this point; without this it would stay there
      // with no slot and no turret.
      if (made) {
        GetWorld().Destroy(made);
      }
      continue;
    }
    turret->id = i;
    turret->SetHealth(store.GetInt(Constant::Indexed(keys.health, i)));
  }
}

Turret* TurretManager::CreateTurret(int32_t number, bool isLegend) {
  // The place is searched for before anything is made or stored, so a missing mover and a failed
  // search both end here with the list unchanged.
  TurretMover* mover = Mover();
  const std::optional<glm::vec3> pos = mover ? mover->GetRandomEmptyPos() : std::nullopt;
  if (!pos) {
    engine::LogWarning(std::string("no free place for a new ") + GroupName(isLegend) +
                       " turret; no turret made");
    return nullptr;
  }
  return CreateTurret(number, isLegend, *pos);
}

// Every check that can fail comes before the first store write, so a return of none leaves the
// saved list as it was.
Turret* TurretManager::CreateTurret(int32_t number, bool isLegend, const glm::vec3& pos) {
  const engine::Entity* prefab = TurretPrefab(number, isLegend);
  if (!prefab) {
    engine::LogError(std::string("no ") + GroupName(isLegend) + " turret template of kind " +
                     std::to_string(number) + "; no turret made");
    return nullptr;
  }
  engine::Store& store = engine::Store::Current();
  const TurretKeys& keys = TurretKeys::Of(isLegend);
  const int32_t id = store.GetInt(keys.count);
  // The largest value is refused as well, because the new count, `id + 1`, would overflow.
  if (id < 0 || id == INT32_MAX) {
    engine::LogError(std::string("stored ") + GroupName(isLegend) + " turret count " +
                     std::to_string(id) + " is damaged; no turret made");
    return nullptr;
  }
  engine::Entity* made = GetWorld().Instantiate(*prefab, pos, prefab->GetTransform().Rotation());
  Turret* turret = made ? made->GetComponent<Turret>() : nullptr;
  if (!turret) {
    engine::LogError("the turret template of kind " + std::to_string(number) + " has no turret");
    if (made) {
      GetWorld().Destroy(made);
    }
    return nullptr;
  }
  turret->id = id;
  turret->ShowSpawnEffect();
  // With 4 turrets saved, the new one fills the keys of slot 4 and the count then becomes 5. The
  // count goes up after the slot's keys are written, so it does not cover a slot that is still
  // unfilled.
  store.SetInt(Constant::Indexed(keys.number, id), number);
  store.SetFloat(Constant::Indexed(keys.posX, id), pos.x);
  store.SetFloat(Constant::Indexed(keys.posZ, id), pos.z);
  store.SetInt(Constant::Indexed(keys.health, id), turret->health);
  store.SetInt(keys.count, id + 1);
  const std::string kindCount = Constant::Indexed(keys.count, number);
  const int32_t ofKind = store.GetInt(kindCount);
  // The count of this kind stops at the largest int32 value instead of overflowing.
  store.SetInt(kindCount, ofKind < INT32_MAX ? ofKind + 1 : ofKind);
  PlaySoundEffect(turretSpawn);
  return turret;
}

void TurretManager::RemoveTurret() {
  const TurretPointer* pointer = Pointer();
  Turret* p = pointer ? pointer->PointedTurret() : nullptr;
  if (p && !p->IsDestroyed()) {
    RemoveSlot(*p);
  }
  if (MainScreen* screen = MainScreen::Current()) {
    // Runs after RemoveSlot, when the store already holds the lowered count.
    screen->UpdateTurretCountText();
    screen->HideRemoveTurretPopup();
    screen->HideRemoveTurretButton();
  }
}

void TurretManager::RemoveSlot(Turret& p) {
  engine::Store& store = engine::Store::Current();
  const TurretKeys& keys = TurretKeys::Of(p.isLegend);
  const char* group = GroupName(p.isLegend);
  const int32_t count = store.GetInt(keys.count);
  if (p.id < 0 || p.id >= count) {
    // The saved list does not hold this turret: it goes, the list stays as it is.
    engine::LogError(std::string("the removed ") + group + " turret has slot " +
                     std::to_string(p.id) + ", outside the saved list of " + std::to_string(count) +
                     "; the saved list is kept");
    GetWorld().Destroy(&p.GetEntity());
    return;
  }
  // The live turrets of the later slots, looked up before any is renumbered.
  std::vector<engine::Ref<Turret>> later;
  // Entry 0 belongs to slot `p.id + 1`, so index `i - p.id` in the loop below is the turret moving
  // from slot `i + 1` to `i`. An entry is empty when that slot has no live turret.
  for (int32_t i = p.id + 1; i < count; ++i) {
    later.emplace_back(GetTurret(i, p.isLegend));
  }
  // Must run upwards, so that each slot is read before it is overwritten. Removing slot 1 from
  // kinds 5, 7, 2, 9 leaves 5, 2, 9. The old keys of slot 3 remain but fall outside the count, and
  // the next CreateTurret overwrites them. Removing the last slot copies nothing.
  for (int32_t i = p.id; i < count - 1; ++i) {
    store.SetInt(Constant::Indexed(keys.number, i),
                 store.GetInt(Constant::Indexed(keys.number, i + 1)));
    store.SetInt(Constant::Indexed(keys.health, i),
                 store.GetInt(Constant::Indexed(keys.health, i + 1)));
    store.SetFloat(Constant::Indexed(keys.posX, i),
                   store.GetFloat(Constant::Indexed(keys.posX, i + 1)));
    store.SetFloat(Constant::Indexed(keys.posZ, i),
                   store.GetFloat(Constant::Indexed(keys.posZ, i + 1)));
    if (Turret* moved = later[static_cast<size_t>(i - p.id)].Get()) {
      // The id moves with the data; otherwise a later drag would store this turret's place under
      // its former slot.
      moved->id = i;
    } else {
      engine::LogError(std::string(group) + " turret slot " + std::to_string(i + 1) +
                       " has no live turret; its saved data moves down all the same");
    }
  }
  GetWorld().Destroy(&p.GetEntity());
  store.SetInt(keys.count, count - 1);
  const std::string kindCount = Constant::Indexed(keys.count, p.number);
  // A kind count that already reads 0 stays 0 instead of turning negative.
  store.SetInt(kindCount, std::max(0, store.GetInt(kindCount) - 1));
}

TurretMover* TurretManager::Mover() {
  GameManager* manager = GameManager::instance.Get();
  return manager ? manager->GetEntity().GetComponent<TurretMover>() : nullptr;
}

TurretPointer* TurretManager::Pointer() {
  GameManager* manager = GameManager::instance.Get();
  return manager ? manager->GetEntity().GetComponent<TurretPointer>() : nullptr;
}

std::vector<Turret*> TurretManager::GetTurrets() const {
  std::vector<Turret*> out;
  for (engine::Entity* e : GetWorld().FindWithTag("Player")) {
    if (Turret* t = e->GetComponent<Turret>()) {
      out.push_back(t);
    }
  }
  return out;
}

std::vector<Turret*> TurretManager::GetTurrets(int32_t number, bool isLegend) const {
  std::vector<Turret*> out;
  for (Turret* t : GetTurrets()) {
    // Both groups number their kinds from 0, so a kind identifies a turret only together with its
    // group.
    if (t->isLegend == isLegend && t->number == number) {
      out.push_back(t);
    }
  }
  return out;
}

Turret* TurretManager::GetTurret(int32_t id, bool isLegend) const {
  for (Turret* t : GetTurrets()) {
    // Slots also start at 0 in each group, so the same id can exist once as normal and once as
    // legend.
    if (t->isLegend == isLegend && t->id == id) {
      return t;
    }
  }
  return nullptr;
}

void TurretManager::UpdateTurretInfo() {
  for (Turret* t : GetTurrets()) {
    t->SetWeaponDamage();
    t->SetRange();
    t->SetHealth();
  }
}

}  // namespace game
