#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/entity.h"
#include "engine/core/object/template_ref.h"
#include "engine/core/scene/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_effect.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/core/auto_off.h"
#include "game/core/constant.h"
#include "game/enemy/enemy.h"
#include "game/enemy/enemy_manager.h"
#include "game/enemy/item.h"
#include "game/turret/turret.h"
#include "support/world_fixture.h"

namespace game::testing {

// Made before the world and gone after it, so hooks that run while the world tears down
// still find a store.
struct StoreHolder {
  StoreHolder() { engine::Store::SetCurrent(store.get()); }
  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
};

/// How an enemy kind of a test looks and moves.
struct EnemyKind {
  std::string name = "Enemy";
  int32_t health = 100;
  int32_t damage = 10;
  float attackFrequency = 0.5f;
  float moveSpeed = 3.0f;
  float rotateSpeed = 100000.0f;  // turns at once unless a test wants to see the turn
  float accuracy = 0.01f;
  bool runs = false;
};

/// A headless field: turrets tagged "Player", enemy kinds built as templates the way the
/// main scene's data builds them (damage labels and a death effect as inactive children),
/// and an enemy manager with its pools.
class BattleScene : public StoreHolder, public testing_support::WorldFixture {
 protected:
  engine::Store& Store() { return *store; }

  Turret* AddTurret(const glm::vec3& position, int32_t health = 100) {
    engine::Entity* e = world.CreateEntity("Turret");
    e->SetTag("Player");
    e->GetTransform().SetPosition(position);
    auto* turret = e->AddComponent<Turret>();
    turret->health = health;
    turret->SetHealth();  // as its first run will, so tests may hit it at once
    return turret;
  }

  /// `E` is `Enemy` or a class derived from it (the time-battle runner, a boss).
  template <class E = Enemy>
  engine::Entity* MakeEnemyTemplate(const EnemyKind& kind) {
    engine::Entity* root = world.CreateTemplate(kind.name);
    root->SetTag("Enemy");
    auto* enemy = root->AddComponent<E>();
    enemy->health = kind.health;
    enemy->damage = kind.damage;
    enemy->attackFrequency = kind.attackFrequency;
    enemy->moveSpeed = kind.moveSpeed;
    enemy->rotateSpeed = kind.rotateSpeed;
    enemy->accuracy = kind.accuracy;
    enemy->runs = kind.runs;

    engine::Entity* holder = world.CreateTemplate("DamageTextHolder", root);
    enemy->damageTextHolder = holder;
    enemy->damageText = MakeLabel("DamageText", holder);
    enemy->criticalDamageText = MakeLabel("CriticalDamageText", holder);

    engine::Entity* death = world.CreateTemplate("DeathParticle", root);
    death->SetActive(false);
    auto* particle = death->AddComponent<engine::ParticleEffect>();
    particle->duration = 0.2f;
    particle->lifetime = 0.2f;
    enemy->deathParticle = particle;
    return root;
  }

  EnemyManager* AddEnemyManager(const std::vector<EnemyKind>& kinds) {
    world.BeginDeferHooks();
    engine::Entity* e = world.CreateEntity("EnemyManager");
    auto* manager = e->AddComponent<EnemyManager>();
    for (const EnemyKind& kind : kinds) {
      manager->enemies.push_back(engine::TemplateRef{kind.name, MakeEnemyTemplate(kind)});
    }
    manager->coin = engine::TemplateRef{"Coin", MakeItemTemplate<Coin>("Coin")};
    manager->gem = engine::TemplateRef{"Gem", MakeItemTemplate<Gem>("Gem")};
    world.EndDeferHooks();
    return manager;
  }

  /// Ten kinds, as the main scene has.
  static std::vector<EnemyKind> TenKinds() {
    std::vector<EnemyKind> kinds(10);
    for (int i = 0; i < 10; ++i) {
      kinds[static_cast<size_t>(i)].name = "Enemy" + std::to_string(i);
    }
    return kinds;
  }

  /// A free enemy of `kind` from the manager, placed at `position` and activated.
  Enemy* Spawn(EnemyManager& manager, int kind, const glm::vec3& position) {
    Enemy* enemy = manager.GetEnemy(kind);
    if (!enemy) {
      return nullptr;
    }
    enemy->GetTransform().SetPosition(position);
    enemy->GetEntity().SetActive(true);
    return enemy;
  }

  static std::vector<engine::Text*> ActiveLabels(const ObjectPool<engine::Text>& pool) {
    std::vector<engine::Text*> out;
    for (const auto& ref : pool.pooledComponents) {
      if (ref && ref->GetEntity().IsActive()) {
        out.push_back(ref.Get());
      }
    }
    return out;
  }

  static int ActiveCount(const ObjectPool<Item>& pool) {
    int n = 0;
    for (const auto& ref : pool.pooledObjects) {
      n += (ref && ref->IsActive()) ? 1 : 0;
    }
    return n;
  }

 private:
  engine::Text* MakeLabel(const std::string& name, engine::Entity* parent) {
    engine::Entity* label = world.CreateTemplate(name, parent);
    label->SetActive(false);
    label->AddComponent<AutoOff>()->timeToLive = 1.0f;
    return label->AddComponent<engine::Text>();
  }

  template <class T>
  const engine::Entity* MakeItemTemplate(const std::string& name) {
    engine::Entity* root = world.CreateTemplate(name);
    root->AddComponent<engine::RigidBody>()->mass = 1.0f;
    root->AddComponent<engine::SphereCollider>()->radius = 0.1f;
    root->AddComponent<T>();
    return root;
  }
};

}  // namespace game::testing
