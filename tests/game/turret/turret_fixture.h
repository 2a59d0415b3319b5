#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/object/layer_set.h"
#include "engine/core/scene/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/enemy/enemy.h"
#include "game/progression/attribute_manager.h"
#include "game/progression/level_handler.h"
#include "game/progression/relic_manager.h"
#include "game/progression/turret_level_handler.h"
#include "game/sound/sound_manager.h"
#include "game/turret/bullet.h"
#include "game/turret/bullet_effect.h"
#include "game/turret/turret.h"
#include "game/turret/turret_keys.h"
#include "game/turret/turret_manager.h"
#include "game/turret/turret_mover.h"
#include "game/turret/turret_weapon.h"
#include "game/turret/turret_weapon_laser.h"

namespace game {

/// An enemy that stands still and records every hit it takes.
class StandingEnemy : public Enemy {
  SCRAPLINE_COMPONENT(StandingEnemy)

 public:
  struct Hit {
    int32_t damage;
    bool critical;
    float time;
  };
  std::vector<Hit> hits;

  void FindTurret() override {}
  void TakeDamage(int32_t amount, bool isCritical) override {
    hits.push_back({amount, isCritical, GetWorld().Time().Now()});
    Enemy::TakeDamage(amount, isCritical);
  }
};

/// A headless world at 1/60 s with physics, an in-memory store, a game manager with the three
/// layers, and helpers that build turrets, weapons, bullets, enemies and level handlers.
class TurretFixture : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;
  static constexpr int ENEMY_LAYER = 8;
  static constexpr int TURRET_LAYER = 9;
  static constexpr int GROUND_LAYER = 10;
  static constexpr int BULLET_LAYER = 11;
  /// Turrets of one kind the test managers allow (their count levels' maxLevel).
  static constexpr int32_t MAX_PER_KIND = 10;

  TurretFixture() {
    engine::Store::SetCurrent(store.get());
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      logLines.push_back(std::string(engine::LogLevelName(level)) + ": " + std::string(line));
    });
    physics = world.AddSystem<engine::PhysicsSystem>();
    physics->SetGravity(glm::vec3(0.0f));
    engine::Entity* holder = world.CreateEntity("GameManager");
    gameManager = holder->AddComponent<GameManager>();
    gameManager->enemyLayer = engine::LayerBit(ENEMY_LAYER);
    gameManager->turretLayer = engine::LayerBit(TURRET_LAYER);
    gameManager->groundLayer = engine::LayerBit(GROUND_LAYER);
    // Pointing mode, as the main scene starts: the mover only finds places.
    mover = holder->AddComponent<TurretMover>();
    mover->SetEnabled(false);
    battleTemplate = world.CreateTemplate("BattleController");
    gameManager->normalBattleManagerPrefab = {"BattleController", battleTemplate};
  }
  ~TurretFixture() override { engine::SetLogSink({}); }

  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step(FRAME);
    }
  }
  void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds / FRAME + 0.5f)); }
  float Now() const { return world.Time().Now(); }

  void StartBattle() {
    gameManager->StartNormalBattle();
    ASSERT_TRUE(gameManager->IsOnBattle());
  }

  bool LogHas(std::string_view part) const {
    for (const std::string& line : logLines) {
      if (line.find(part) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  /// A level handler whose Value is `value` at every level.
  template <class T = LevelHandler>
  T* MakeLevel(float value, const std::string& key = "") {
    engine::Entity* e = world.CreateEntity("Level " + key);
    auto* level = e->AddComponent<T>();
    level->dataKey = key.empty() ? "TestLevel" + std::to_string(e->ObjectId()) : key;
    level->minValue = value;
    level->maxValue = value;
    level->maxLevel = 1;
    return level;
  }

  /// Sets an editor-set field by its declared name, as scene data does (for private fields).
  template <class T>
  static void SetField(engine::Component& c, std::string_view name, T value) {
    engine::FieldList fields;
    c.DeclareFields(fields);
    const engine::FieldInfo* field = fields.Find(name);
    ASSERT_NE(field, nullptr) << name;
    *static_cast<T*>(field->value) = value;
  }

  /// Attribute and relic managers with every level at value 0.
  void MakeBonusManagers() {
    attributes = world.CreateEntity("Attributes")->AddComponent<AttributeManager>();
    attributes->turretAttackLevel = MakeLevel(0.0f);
    attributes->turretCriticalLevel = MakeLevel(0.0f);
    attributes->turretRangeLevel = MakeLevel(0.0f);
    attributes->turretHealthLevel = MakeLevel(0.0f);
    attributes->turretCountLevel = MakeLevel(0.0f);
    attributes->goldIncrementLevel = MakeLevel(0.0f);
    relics = world.CreateEntity("Relics")->AddComponent<RelicManager>();
    for (int i = 0; i < static_cast<int>(Relic::Count); ++i) {
      relics->relicLevels.emplace_back(MakeLevel<RelicLevelHandler>(0.0f));
    }
  }
  void SetValue(LevelHandler* level, float value) {
    level->minValue = value;
    level->maxValue = value;
  }
  LevelHandler* RelicLevel(Relic relic) { return relics->GetLevel(relic); }

  /// A turret manager whose normal and legend groups have `kinds` level groups each, every
  /// kind with attack `attack` and range `range` (no templates).
  TurretManager* MakeManager(int kinds = 1, float attack = 10.0f, float range = 30.0f) {
    // The manager restores the stored turrets in its first run, at the next frame.
    engine::Entity* e = world.CreateEntity("TurretManager");
    auto* manager = e->AddComponent<TurretManager>();
    for (int legend = 0; legend < 2; ++legend) {
      for (int k = 0; k < kinds; ++k) {
        auto* group = world.CreateEntity("Levels")->AddComponent<TurretLevelHandler>();
        engine::Entity* attackEntity = world.CreateEntity("Attack");
        auto* attackLevel = attackEntity->AddComponent<TurretAttackLevelHandler>();
        attackLevel->dataKey = "TurretAttackData" + std::to_string(k) + (legend ? "L" : "");
        attackLevel->minValue = attackLevel->maxValue = attack;
        attackLevel->maxLevel = 1;
        SetField(*attackLevel, "turretNumber", k);
        SetField(*attackLevel, "isLegend", legend != 0);
        group->attackLevelHandler = attackLevel;
        group->rangeLevelHandler = MakeLevel(range);
        auto* count = world.CreateEntity("Count")->AddComponent<TurretCountLevelHandler>();
        count->dataKey = Constant::Indexed(TurretKeys::Of(legend != 0).count, k);
        count->number = k;
        count->isLegend = legend != 0;
        count->maxLevel = MAX_PER_KIND;
        group->countLevelHandler = count;
        (legend ? manager->legendTurretLevels : manager->turretLevels).emplace_back(group);
      }
    }
    return manager;
  }

  /// A weapon entity under `parent` whose muzzle looks along the parent's +Z.
  TurretWeapon* AddWeapon(engine::Entity* parent, float attackFrequency = 1.0f,
                          const engine::Entity* bulletTemplate = nullptr) {
    engine::Entity* gun = world.CreateEntity("Weapon", parent);
    auto* weapon = gun->AddComponent<TurretWeapon>();
    weapon->attackFrequency = attackFrequency;
    engine::Entity* muzzle = world.CreateEntity("Muzzle", gun);
    muzzle->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 0.5f));
    weapon->shootPoint = muzzle;
    if (bulletTemplate) {
      weapon->bulletPrefab = {bulletTemplate->Name(), bulletTemplate};
    }
    return weapon;
  }

  TurretWeaponLaser* AddLaser(engine::Entity* parent, float attackFrequency = 1.0f) {
    engine::Entity* gun = world.CreateEntity("Laser", parent);
    auto* laser = gun->AddComponent<TurretWeaponLaser>();
    laser->attackFrequency = attackFrequency;
    laser->shootPoint = gun;
    engine::Entity* beam = world.CreateEntity("Beam", gun);
    auto* line = beam->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->positions = {glm::vec3(0.0f), glm::vec3(0.0f)};
    beam->SetActive(false);
    laser->laser = line;
    return laser;
  }

  /// A main camera 20 units above the origin looking straight down (screen up is +z), and a
  /// `size` × `size` ground on the ground layer under it.
  void MakeCameraAndGround(float size = 10.0f) {
    engine::Entity* cam = world.CreateEntity("Main Camera");
    cam->SetTag("PrimaryCamera");
    cam->GetTransform().SetPose(glm::vec3(0.0f, 20.0f, 0.0f),
                                glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    cam->AddComponent<engine::Camera>();
    world.BeginDeferHooks();  // the collider joins the physics with its size
    engine::Entity* ground = world.CreateEntity("Ground");
    ground->SetLayer(GROUND_LAYER);
    ground->GetTransform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<engine::BoxCollider>()->size = glm::vec3(size, 1.0f, size);
    world.EndDeferHooks();
  }

  /// A live turret at `position` with a turning gun; weapons are added by the caller before
  /// the first frame.
  Turret* MakeTurret(const glm::vec3& position, int32_t health = 100, float rangeRadius = 3.0f) {
    engine::Entity* e = world.CreateEntity("Turret");
    e->SetTag("Player");
    e->SetLayer(TURRET_LAYER);
    e->GetTransform().SetPosition(position);
    auto* turret = e->AddComponent<Turret>();
    turret->health = health;
    turret->rangeRadius = rangeRadius;
    e->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    engine::Entity* gun = world.CreateEntity("Gun", e);
    turret->gunModel = gun;
    return turret;
  }

  /// Re-takes the weapons of a turret built in code (its creation hook ran before they were
  /// added).
  static void TakeWeapons(Turret* turret) {
    turret->weapons.clear();
    for (TurretWeapon* w : turret->GetEntity().GetComponentsInSubtree<TurretWeapon>(true)) {
      turret->weapons.emplace_back(w);
    }
  }

  /// A bullet template: a small sphere with a body without gravity and a trail.
  engine::Entity* MakeBulletTemplate(float mass = 2.0f,
                                     Bullet::Effect effect = Bullet::Effect::None,
                                     float liveTime = 1.0f) {
    engine::Entity* t = world.CreateTemplate("Bullet" + std::to_string(++templateCount));
    t->SetLayer(BULLET_LAYER);
    auto* bullet = t->AddComponent<Bullet>();
    bullet->liveTime = liveTime;
    bullet->bulletEffect = effect;
    auto* body = t->AddComponent<engine::RigidBody>();
    body->mass = mass;
    body->hasGravity = false;
    t->AddComponent<engine::SphereCollider>()->radius = 0.1f;
    t->AddComponent<engine::TrailRenderer>();
    return t;
  }

  /// A standing enemy with a box collider on the enemy layer and both effects (disabled).
  StandingEnemy* MakeEnemy(const glm::vec3& position, int32_t health = 1000, float moveSpeed = 2.0f,
                           float effectDuration = 3.0f) {
    // Built whole before its hooks run, as a template's copy would be.
    world.BeginDeferHooks();
    engine::Entity* e = world.CreateEntity("Enemy");
    e->SetTag("Enemy");
    e->SetLayer(ENEMY_LAYER);
    e->GetTransform().SetPosition(position);
    auto* enemy = e->AddComponent<StandingEnemy>();
    enemy->health = health;
    enemy->moveSpeed = moveSpeed;
    e->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.6f);
    auto* ice = e->AddComponent<IceBulletEffect>();
    ice->duration = effectDuration;
    ice->SetEnabled(false);
    auto* electric = e->AddComponent<ElectricBulletEffect>();
    electric->duration = effectDuration;
    electric->SetEnabled(false);
    world.EndDeferHooks();
    return enemy;
  }

  /// A sound manager on a silent backend that knows `clips`; every effect it plays is in the
  /// returned backend's History.
  engine::SilentAudioBackend* MakeSoundManager(const std::vector<std::string>& clips) {
    auto owned = std::make_unique<engine::SilentAudioBackend>();
    engine::SilentAudioBackend* backend = owned.get();
    auto* audio = world.AddSystem<engine::AudioSystem>(std::move(owned));
    for (const std::string& clip : clips) {
      audio->RegisterClip(clip, engine::ClipDefinition{});
    }
    engine::Entity* prefab = world.CreateTemplate("EffectSource");
    prefab->AddComponent<engine::AudioSource>();
    world.BeginDeferHooks();
    auto* sound = world.CreateEntity("SoundManager")->AddComponent<SoundManager>();
    sound->audioPrefab = {"EffectSource", prefab};
    world.EndDeferHooks();
    return backend;
  }
  static std::vector<std::string> PlayedClips(const engine::SilentAudioBackend& backend) {
    std::vector<std::string> out;
    for (const auto& play : backend.History()) {
      out.push_back(play.clip);
    }
    return out;
  }

  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  std::vector<std::string> logLines;
  engine::World world;
  engine::PhysicsSystem* physics = nullptr;
  GameManager* gameManager = nullptr;
  TurretMover* mover = nullptr;
  engine::Entity* battleTemplate = nullptr;
  AttributeManager* attributes = nullptr;
  RelicManager* relics = nullptr;
  int templateCount = 0;
};

}  // namespace game
