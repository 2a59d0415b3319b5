#include "game/metal/metal_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/currency.h"
#include "game/core/game_manager.h"
#include "game/core/main_screen.h"
#include "game/core/numbers.h"
#include "game/core/scene_loader.h"
#include "game/metal/turret_metal_creator.h"
#include "game/metal/turret_metal_creator_helper.h"
#include "game/progression/relic_manager.h"
#include "game/sound/sound_manager.h"
#include "game/turret/turret_mover.h"
#include "game/turret/turret_pointer.h"

namespace game {

namespace {

engine::Store& Store() {
  return engine::Store::Current();
}

bool IsSpeedUp() {
  const GameManager* game = GameManager::instance.Get();
  return game && game->IsOnMetalSpeedUp();
}

// a + step without leaving the 32-bit range (a damaged save may hold a huge amount).
int32_t AddUnits(int32_t a, int32_t step) {
  const int64_t sum = static_cast<int64_t>(a) + step;
  return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t StoredCreatorAmount(int32_t index) {
  const int32_t amount = Store().GetInt(Constant::Indexed(Constant::MetalCreatorAmountData, index));
  if (amount < 0) {
    engine::LogWarning("stored progress " + std::to_string(amount) + " of metal creator " +
                       std::to_string(index) + " is negative; reading it as 0");
    return 0;
  }
  return amount;
}

int32_t StoredCreatorCount() {
  const int32_t count = Store().GetInt(Constant::MetalCreatorCountData);
  if (count < 0) {
    engine::LogWarning("stored metal creator count " + std::to_string(count) +
                       " is negative; reading it as 0");
    return 0;
  }
  return count;
}

void MetalManager::DeclareFields(engine::FieldList& f) {
  f.Field("metalCreatorPrefab", metalCreatorPrefab);
  f.Field("spawn", spawn);
}

void MetalManager::OnCreate() {
  turretMover.Reset(GetEntity().GetComponent<TurretMover>());
  // A duplicate game-manager object that is already being destroyed does not take over.
  if (!GetEntity().IsDestroyed()) {
    instance = this;
  }
}

void MetalManager::SetDragging(bool creatorsDrag) {
  // Creators are dragged on the metal screen; turrets are pointed at on the main screen.
  if (auto* pointer = GetEntity().GetComponent<TurretPointer>()) {
    pointer->SetEnabled(!creatorsDrag);
  }
  if (TurretMover* mover = turretMover.Get()) {
    mover->SetEnabled(creatorsDrag);
  }
}

void MetalManager::OnFirstRun() {
  engine::Ref<MetalManager> self(this);
  loadListener_ = GetWorld().Scenes().AddLoadedListener([self](const std::string& scene) {
    if (MetalManager* manager = self.Get()) {
      manager->SetUpMetalCreatorsOnLoad(scene);
    }
  });
  SetMetalCreators();
}

void MetalManager::OnDestroy() {
  if (loadListener_ != 0) {
    GetWorld().Scenes().RemoveLoadedListener(loadListener_);
    loadListener_ = 0;
  }
  if (instance.Get() == this) {
    instance.Reset();
  }
}

void MetalManager::UpdateAmountPerMetal() {
  // Halved while a speed-up runs: a relic refresh during one (opening the relic menu) must not
  // undo it, or its end would double the units past their normal count.
  const int32_t amount = ComputeAmountPerMetal(RelicValue(Relic::VersatileKey), IsSpeedUp());
  // Every relic row refreshes this as the main screen loads: the log shows only a change.
  if (amount != amountPerMetal) {
    engine::LogInfo("AMOUNT PER METAL: " + std::to_string(amount));
  }
  amountPerMetal = amount;
}

void MetalManager::SpeedUp() {
  amountPerMetal = HalveAmountPerMetal(amountPerMetal);
}

void MetalManager::SpeedDown() {
  amountPerMetal = DoubleAmountPerMetal(amountPerMetal);
}

void MetalManager::OnFixedStep() {
  if (SceneLoader::CurretScene() != SceneLoader::MAIN_SCENE || creatorAmounts.empty()) {
    return;
  }
  // A faster battle runs more fixed steps per second: production keeps one step per fixed
  // step of steady time, so the idle economy is not multiplied by the battle speed.
  const float scale = GetWorld().Time().TimeScale();
  steadyStepShare_ += scale > 0.0f ? 1.0 / static_cast<double>(scale) : 0.0;
  while (steadyStepShare_ >= 1.0 - 1e-9) {
    steadyStepShare_ -= 1.0;
    ProduceStep();
  }
  if (steadyStepShare_ < 0.0) {
    steadyStepShare_ = 0.0;
  }
}

void MetalManager::ProduceStep() {
  if (amountPerMetal < 1) {
    UpdateAmountPerMetal();
  }
  engine::Store& store = Store();
  engine::Random& random = GetWorld().Random();
  bool paid = false;
  for (size_t i = 0; i < creatorAmounts.size(); ++i) {
    const int32_t luck = TruncToInt(RelicValue(Relic::LuckyClover));
    const int32_t step = random.Range(0, 100) < luck ? 2 : 1;
    int32_t a = AddUnits(creatorAmounts[i], step);
    if (a >= amountPerMetal) {
      // The payout is the step itself: a lucky step that completes a metal pays 2.
      Credit(store, Currency::Metal, step);
      a -= amountPerMetal;
      paid = true;
    }
    creatorAmounts[i] = a;
    store.SetInt(Constant::Indexed(Constant::MetalCreatorAmountData, static_cast<int32_t>(i)), a);
  }
  if (paid) {
    if (MainScreen* ui = MainScreen::Current()) {
      ui->UpdateMetalText();
    }
  }
}

void MetalManager::SetMetalCreators() {
  UpdateAmountPerMetal();
  creatorAmounts.clear();
  const int32_t count = StoredCreatorCount();
  creatorAmounts.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    creatorAmounts.push_back(StoredCreatorAmount(i));
  }
}

TurretMetalCreator* MetalManager::MakeCreator(const glm::vec3& position, int32_t index) {
  const engine::Entity* templ = metalCreatorPrefab.Get();
  if (!templ) {
    engine::LogError("no metal creator template (" +
                     (metalCreatorPrefab.name.empty() ? std::string("unset")
                                                      : "'" + metalCreatorPrefab.name + "'") +
                     "); no creator is made");
    return nullptr;
  }
  engine::Entity* object =
      GetWorld().Instantiate(*templ, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto* creator = object ? object->GetComponent<TurretMetalCreator>() : nullptr;
  if (!creator) {
    engine::LogError("the metal creator template has no TurretMetalCreator");
    if (object) {
      GetWorld().Destroy(object);
    }
    return nullptr;
  }
  creator->index = index;
  return creator;
}

void MetalManager::SpawnMetalCreators() {
  engine::Store& store = Store();
  const int32_t count = StoredCreatorCount();
  for (int32_t i = 0; i < count; ++i) {
    const float x = store.GetFloat(Constant::Indexed(Constant::MetalCreatorPosXData, i));
    const float z = store.GetFloat(Constant::Indexed(Constant::MetalCreatorPosZData, i));
    TurretMetalCreator* creator = MakeCreator(glm::vec3(x, 0.0f, z), i);
    if (!creator) {
      return;
    }
    // No effect yet: the creator reads its amount again when it first runs.
    creator->SetAmount(StoredCreatorAmount(i));
  }
}

void MetalManager::SetUpMetalCreatorsOnLoad(const std::string& scene) {
  if (scene == SceneLoader::METAL_CREATE_SCENE) {
    SpawnMetalCreators();
    SetDragging(true);
  } else if (scene == SceneLoader::MAIN_SCENE) {
    SetMetalCreators();
    SetDragging(false);
  }
}

std::optional<glm::vec3> MetalManager::FindCreatorPlace() {
  TurretMover* mover = turretMover.Get();
  if (!mover) {
    engine::LogError("no turret mover beside the metal manager; creators have no place");
    return std::nullopt;
  }
  return mover->GetRandomEmptyPos();
}

bool MetalManager::CreateMetalCreator() {
  const std::optional<glm::vec3> place = FindCreatorPlace();
  if (!place) {
    engine::LogWarning("no free place on the ground for a new metal creator");
    return false;
  }
  engine::Store& store = Store();
  const int32_t index = StoredCreatorCount();
  TurretMetalCreator* creator = MakeCreator(*place, index);
  if (!creator) {
    return false;
  }
  creator->ShowSpawnEffect();
  store.SetInt(Constant::MetalCreatorCountData, index + 1);
  // The count is read again, so the suffix is the new creator's index.
  const int32_t suffix = StoredCreatorCount() - 1;
  store.SetFloat(Constant::Indexed(Constant::MetalCreatorPosXData, suffix), place->x);
  store.SetFloat(Constant::Indexed(Constant::MetalCreatorPosZData, suffix), place->z);
  creatorAmounts.push_back(0);
  if (TurretMetalCreatorHelper* helper = TurretMetalCreatorHelper::instance.Get()) {
    helper->UpdateCreators();
  }
  PlaySoundEffect(spawn);
  return true;
}

}  // namespace game
