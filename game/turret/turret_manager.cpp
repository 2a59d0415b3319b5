#include "game/turret/turret_manager.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/world.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/progression/turret_level_handler.h"
#include "game/turret/free_place.h"
#include "game/turret/sound_manager_pending.h"
#include "game/turret/turret.h"
#include "game/turret/turret_keys.h"

namespace game {

namespace {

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
  if (instance.Get() == this) {
    instance.Reset();
  }
}

const engine::Entity* TurretManager::TurretPrefab(int32_t number, bool isLegend) const {
  const auto& prefabs = isLegend ? legendTurretPrefabs : turretPrefabs;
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
  if (count > MAX_RESTORED_TURRETS) {
    engine::LogError(std::string("stored ") + group + " turret count " + std::to_string(count) +
                     " is too large; only the first " + std::to_string(MAX_RESTORED_TURRETS) +
                     " slots are restored");
    count = MAX_RESTORED_TURRETS;
  }
  for (int32_t i = 0; i < count; ++i) {
    const std::string numberKey = Constant::Indexed(keys.number, i);
    const std::string xKey = Constant::Indexed(keys.posX, i);
    const std::string zKey = Constant::Indexed(keys.posZ, i);
    const std::string slot = std::string(group) + " turret slot " + std::to_string(i);
    if (!store.HasKey(numberKey)) {
      engine::LogError(slot + " has no kind; skipped");
      continue;
    }
    if (!store.HasKey(xKey) || !store.HasKey(zKey)) {
      engine::LogError(slot + " has no position; skipped");
      continue;
    }
    const float x = store.GetFloat(xKey);
    const float z = store.GetFloat(zKey);
    if (!std::isfinite(x) || !std::isfinite(z)) {
      engine::LogError(slot + " has a position that is not a number; skipped");
      continue;
    }
    const int32_t kind = store.GetInt(numberKey);
    const engine::Entity* prefab = TurretPrefab(kind, isLegend);
    if (!prefab) {
      engine::LogError(slot + " holds kind " + std::to_string(kind) +
                       ", which has no template; skipped");
      continue;
    }
    engine::Entity* made =
        GetWorld().Instantiate(*prefab, glm::vec3(x, 0.0f, z), prefab->GetTransform().Rotation());
    Turret* turret = made ? made->GetComponent<Turret>() : nullptr;
    if (!turret) {
      engine::LogError(slot + ": the template of kind " + std::to_string(kind) +
                       " has no turret; skipped");
      if (made) {
        GetWorld().Destroy(made);
      }
      continue;
    }
    turret->id = i;
    turret->SetHealth(store.GetInt(Constant::Indexed(keys.health, i)));
  }
}

glm::vec3 TurretManager::FreePlace() {
  if (std::optional<glm::vec3> place = FindFreeTurretPlace(GetWorld())) {
    return *place;
  }
  // The purchase is already paid: place the turret anyway, where the player can move it.
  engine::LogWarning("no free place found for a new turret; it is placed at the centre");
  return glm::vec3(0.0f);
}

Turret* TurretManager::CreateTurret(int32_t number, bool isLegend) {
  const engine::Entity* prefab = TurretPrefab(number, isLegend);
  if (!prefab) {
    engine::LogError(std::string("no ") + GroupName(isLegend) + " turret template of kind " +
                     std::to_string(number) + "; no turret made");
    return nullptr;
  }
  engine::Store& store = engine::Store::Current();
  const TurretKeys& keys = TurretKeys::Of(isLegend);
  const int32_t id = store.GetInt(keys.count);
  if (id < 0) {
    engine::LogError(std::string("stored ") + GroupName(isLegend) + " turret count " +
                     std::to_string(id) + " is negative; no turret made");
    return nullptr;
  }
  const glm::vec3 pos = FreePlace();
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
  store.SetInt(Constant::Indexed(keys.number, id), number);
  store.SetFloat(Constant::Indexed(keys.posX, id), pos.x);
  store.SetFloat(Constant::Indexed(keys.posZ, id), pos.z);
  store.SetInt(Constant::Indexed(keys.health, id), turret->health);
  store.SetInt(keys.count, id + 1);
  const std::string kindCount = Constant::Indexed(keys.count, number);
  const int32_t ofKind = store.GetInt(kindCount);
  store.SetInt(kindCount, ofKind < INT32_MAX ? ofKind + 1 : ofKind);
  PlaySoundEffect(turretSpawn);
  return turret;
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
    if (t->isLegend == isLegend && t->number == number) {
      out.push_back(t);
    }
  }
  return out;
}

Turret* TurretManager::GetTurret(int32_t id, bool isLegend) const {
  for (Turret* t : GetTurrets()) {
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
