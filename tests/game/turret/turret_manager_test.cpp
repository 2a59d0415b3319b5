/*
 * Tests how the turret manager keeps live turrets and the saved slot list in step. Each group,
 * normal and legend, has a total count, a count per kind, and slots holding kind, x, z and health;
 * a turret's id is its slot in its own group. Tests write slots to the in-memory store, let the
 * manager restore them in its first run or through SpawnTurrets, then create or remove turrets and
 * compare ids, positions and stored values. Restoring must leave the store unchanged, creating
 * appends a slot, and removing moves the later slots down.
 */
#include <string>
#include <vector>

#include "game/core/constant.h"
#include "game/turret/turret_pointer.h"
#include "turret_fixture.h"

namespace game {
namespace {

// Offers normal kinds 0 and 1 but only legend kind 0. The templates are in place before the first
// frame, when the manager restores from the store.
class TurretManagerTest : public TurretFixture {
 protected:
  void SetUp() override {
    manager = MakeManager(2);
    for (int k = 0; k < 2; ++k) {
      AddTemplate(k, false);
    }
    AddTemplate(0, true);
  }

  // A turret template of a kind, standing 2 units up and turned, so restoring can be seen to
  // place it on the ground with the template's rotation.
  void AddTemplate(int32_t kind, bool legend) {
    const std::string name = std::string(legend ? "Legend" : "Normal") + std::to_string(kind);
    engine::Entity* t = world.CreateTemplate(name);
    t->SetTag("Player");
    t->SetLayer(TURRET_LAYER);
    t->GetTransform().SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    t->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    auto* turret = t->AddComponent<Turret>();
    turret->number = kind;
    turret->isLegend = legend;
    // Gives each template its own health, so a value shows its source: normal 0 has 100, normal 1
    // has 110 and legend 0 has 600.
    turret->health = 100 + 10 * kind + (legend ? 500 : 0);
    t->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    engine::Entity* spawn = world.CreateTemplate("Spawn", t);
    // Switched off in the template, so a spawn effect that is on shows that the turret was created
    // and not restored.
    spawn->SetActive(false);
    turret->spawn = spawn;
    (legend ? manager->legendTurretPrefabs : manager->turretPrefabs).push_back({name, t});
  }

  void StoreSlot(bool legend, int32_t slot, int32_t kind, float x, float z, int32_t health) {
    // Writes the slot alone. The group's total and the counts per kind are left to the caller, and
    // slots at or past the total are not restored.
    const TurretKeys& keys = TurretKeys::Of(legend);
    store->SetInt(Constant::Indexed(keys.number, slot), kind);
    store->SetFloat(Constant::Indexed(keys.posX, slot), x);
    store->SetFloat(Constant::Indexed(keys.posZ, slot), z);
    store->SetInt(Constant::Indexed(keys.health, slot), health);
  }

  // The store's content, to see that restoring changes nothing in it.
  std::vector<std::string> StoreDump() const {
    std::vector<std::string> out;
    for (const engine::StoreEntry& e : store->Keys()) {
      // Stays empty for an entry of another type than the three below; its key is still listed.
      std::string value;
      if (const auto* i = std::get_if<int32_t>(&e.value)) {
        value = std::to_string(*i);
      }
      if (const auto* f = std::get_if<float>(&e.value)) {
        // std::to_string keeps six decimals, so a smaller change of a float would not show in the
        // dump.
        value = std::to_string(*f);
      }
      if (const auto* s = std::get_if<std::string>(&e.value)) {
        value = *s;
      }
      out.push_back(e.key + "=" + value);
    }
    return out;
  }

  TurretManager* manager = nullptr;
};

TEST_F(TurretManagerTest, RestoresBothGroupsOnTheGround) {
  store->SetInt(Constant::TurretCountData, 2);
  // Slot 0 holds kind 1 and slot 1 kind 0, so a mix-up of slot and kind would show in the checks.
  StoreSlot(false, 0, 1, 1.0f, 2.0f, 60);
  StoreSlot(false, 1, 0, -3.0f, 4.0f, 70);
  store->SetInt(Constant::LegendTurretCountData, 1);
  StoreSlot(true, 0, 0, 5.0f, -5.0f, 80);
  StepFrames(2);  // the manager's first run, then the turrets' own

  const std::vector<Turret*> all = manager->GetTurrets();
  ASSERT_EQ(all.size(), 3u);
  Turret* normal0 = manager->GetTurret(0, false);
  Turret* normal1 = manager->GetTurret(1, false);
  Turret* legend0 = manager->GetTurret(0, true);
  ASSERT_NE(normal0, nullptr);
  ASSERT_NE(normal1, nullptr);
  ASSERT_NE(legend0, nullptr);
  EXPECT_NE(normal0, legend0);  // both id 0, told apart by the group
  EXPECT_EQ(normal0->number, 1);
  EXPECT_EQ(normal1->number, 0);
  EXPECT_TRUE(legend0->isLegend);
  EXPECT_EQ(normal0->GetTransform().Position(), glm::vec3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(legend0->GetTransform().Position(), glm::vec3(5.0f, 0.0f, -5.0f));
  // The template's turn of 45 degrees is kept, while its height of 2 gives way to 0.
  EXPECT_NEAR(glm::degrees(glm::angle(normal0->GetTransform().Rotation())), 45.0f, 1e-3f);
  // The first run sets the health again from the levels.
  EXPECT_EQ(normal0->CurrentHealth(), normal0->health);
  EXPECT_FALSE(normal0->spawn->IsSwitchedOn());  // restored turrets show no spawn effect

  // Filters by kind, not by slot: the normal turret of kind 0 is the one in slot 1.
  EXPECT_EQ(manager->GetTurrets(0, false), std::vector<Turret*>{normal1});
  EXPECT_EQ(manager->GetTurrets(0, true), std::vector<Turret*>{legend0});
  EXPECT_EQ(manager->GetTurret(2, false), nullptr);
}

TEST_F(TurretManagerTest, RestoredHealthApplies_BeforeTheFirstRun) {
  store->SetInt(Constant::TurretCountData, 1);
  StoreSlot(false, 0, 0, 0.0f, 0.0f, 40);
  manager->SpawnTurrets();
  Turret* turret = manager->GetTurret(0, false);
  ASSERT_NE(turret, nullptr);
  // The stored health is in place right after the spawn; the turret's first run then replaces it
  // with the full 100 of kind 0.
  EXPECT_EQ(turret->CurrentHealth(), 40);
  StepFrames(1);
  EXPECT_EQ(turret->CurrentHealth(), 100);
}

TEST_F(TurretManagerTest, BadStoredTurretsAreSkippedAndTheStoreKept) {
  // Each row gives the stored total, the kinds written to slots 0 and up, the turrets expected to
  // live and a part of the expected log line. In the first row slot 1 has kind 7, so slots 0 and 2
  // remain and 2 turrets are restored.
  struct Case {
    const char* what;
    int32_t count;
    std::vector<int32_t> kinds;  // per slot
    size_t restored;
    const char* logged;
  } cases[] = {
      {"kind beyond the templates", 3, {0, 7, 1}, 2, "kind 7"},
      {"negative kind", 2, {-1, 1}, 1, "kind -1"},
      {"negative count", -4, {0, 1}, 0, "negative"},
      // Cut to the two kinds' limits of 10; the slots without keys hold kind 0 at the centre.
      {"huge count", 2000000000, {0, 1}, 20, "more than the game can reach (20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the turrets of the case before, since GetTurrets below counts every live one.
    for (Turret* t : manager->GetTurrets()) {
      world.Destroy(&t->GetEntity());
    }
    // In the first case this frame also lets the manager's own first run pass over an empty store,
    // so that only the explicit SpawnTurrets restores the slots.
    StepFrames(1);
    store = engine::Store::InMemory();
    // The assignment above frees the store used so far, so the new one has to become the current
    // store before anything reads or writes it.
    engine::Store::SetCurrent(store.get());
    // Otherwise a line logged by an earlier case could satisfy the check of this one.
    logLines.clear();
    store->SetInt(Constant::TurretCountData, c.count);
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      const auto slot = static_cast<int32_t>(i);
      StoreSlot(false, slot, c.kinds[i], 2.0f * static_cast<float>(i), 0.0f, 50);
    }
    const std::vector<std::string> before = StoreDump();
    manager->SpawnTurrets();
    StepFrames(1);
    EXPECT_EQ(manager->GetTurrets().size(), c.restored);
    EXPECT_TRUE(LogHas(c.logged));
    // Skipped slots and a bad total are left as they were; restoring does not repair the saved
    // data.
    EXPECT_EQ(StoreDump(), before);
  }
}

TEST_F(TurretManagerTest, AbsentSlotKeysReadAsZero) {
  // The total alone decides that slots 1 and 2 are restored, although their keys are incomplete.
  store->SetInt(Constant::TurretCountData, 3);
  StoreSlot(false, 0, 1, 3.0f, 3.0f, 50);
  store->SetInt("TurretNumberData1", 1);      // no position
  store->SetFloat("TurretPosXData2", -2.0f);  // no kind, no z
  manager->SpawnTurrets();
  Turret* noPosition = manager->GetTurret(1, false);
  Turret* noKind = manager->GetTurret(2, false);
  ASSERT_NE(noPosition, nullptr);
  ASSERT_NE(noKind, nullptr);
  EXPECT_EQ(noPosition->number, 1);
  EXPECT_EQ(noPosition->GetTransform().Position(), glm::vec3(0.0f));
  EXPECT_EQ(noKind->number, 0);
  EXPECT_EQ(noKind->GetTransform().Position(), glm::vec3(-2.0f, 0.0f, 0.0f));
}

// Adds the camera and ground that finding a free place needs. The frame stepped in SetUp uses up
// the manager's first run on an empty store, so tests that want stored turrets call SpawnTurrets
// themselves.
class CreateTurretTest : public TurretManagerTest {
 protected:
  void SetUp() override {
    TurretManagerTest::SetUp();
    MakeCameraAndGround();
    StepFrames(1);
  }
};

TEST_F(CreateTurretTest, SavesTheNewTurretInTheNextSlot) {
  // A stale slot 1 left by an earlier removal is overwritten.
  store->SetInt(Constant::TurretCountData, 1);
  StoreSlot(false, 0, 0, 0.0f, 0.0f, 100);
  StoreSlot(false, 1, 1, 9.0f, 9.0f, 1);
  // Deliberately more than the slots hold, to show that creating adds one to the stored count of
  // the kind, 2 to 3, and does not count the turrets anew.
  store->SetInt(Constant::Indexed(Constant::TurretCountData, 1), 2);
  manager->SpawnTurrets();
  StepFrames(1);

  Turret* made = manager->CreateTurret(1, false);
  ASSERT_NE(made, nullptr);
  // The new id is the total before creation, 1, which is also the slot that gets written.
  EXPECT_EQ(made->id, 1);
  EXPECT_TRUE(made->spawn->IsSwitchedOn());
  const glm::vec3 pos = made->GetTransform().Position();
  EXPECT_EQ(pos.y, 0.0f);
  // The ground is 10 wide and centred on the origin, so its edges lie at -5 and 5.
  EXPECT_LE(std::abs(pos.x), 5.0f);
  EXPECT_LE(std::abs(pos.z), 5.0f);
  EXPECT_EQ(store->GetInt(Constant::TurretCountData), 2);
  EXPECT_EQ(store->GetInt("TurretNumberData1"), 1);
  EXPECT_EQ(store->GetFloat("TurretPosXData1"), pos.x);
  EXPECT_EQ(store->GetFloat("TurretPosZData1"), pos.z);
  EXPECT_EQ(store->GetInt("TurretHealthData1"), 110);  // the template's base health
  EXPECT_EQ(store->GetInt("TurretCountData1"), 3);
  // StoreSlot wrote no count for kind 0, and creating a turret of kind 1 must not add one; the
  // absent key reads as 0.
  EXPECT_EQ(store->GetInt("TurretCountData0"), 0);

  // The spawn effect switches itself off again within this time.
  StepSeconds(1.1f);
  EXPECT_FALSE(made->spawn->IsSwitchedOn());

  // Legend slots are numbered on their own.
  Turret* legend = manager->CreateTurret(0, true);
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->id, 0);
  EXPECT_EQ(store->GetInt(Constant::LegendTurretCountData), 1);
  EXPECT_EQ(store->GetInt("LegendTurretCountData0"), 1);
  EXPECT_EQ(manager->GetTurret(0, true), legend);
}

TEST_F(CreateTurretTest, CreationPlaysTheSpawnSoundAndRestoringDoesNot) {
  engine::SilentAudioBackend* sound = MakeSoundManager({"Spawn"});
  manager->turretSpawn = "Spawn";
  store->SetInt(Constant::TurretCountData, 1);
  StoreSlot(false, 0, 0, 0.0f, 0.0f, 100);
  // Restoring comes first, while the history is empty, so a sound played by it could not be taken
  // for that of the creation.
  manager->SpawnTurrets();
  StepFrames(1);
  EXPECT_TRUE(sound->History().empty());
  ASSERT_NE(manager->CreateTurret(1, false), nullptr);
  EXPECT_EQ(PlayedClips(*sound), std::vector<std::string>{"Spawn"});
}

TEST_F(CreateTurretTest, NewTurretsKeepClearOfEachOther) {
  std::vector<Turret*> made;
  // No frame passes between the creations, so each search for a place must already take account of
  // turrets made in the same frame. Eight also stays below the limit of 10 per kind.
  for (int i = 0; i < 8; ++i) {
    made.push_back(manager->CreateTurret(0, false));
    ASSERT_NE(made.back(), nullptr) << i;
  }
  for (size_t a = 0; a < made.size(); ++a) {
    for (size_t b = a + 1; b < made.size(); ++b) {
      const glm::vec3 d = made[a]->GetTransform().Position() - made[b]->GetTransform().Position();
      // Each turret has a sphere of radius 0.5, so centres more than 1 apart mean that no two
      // touch.
      EXPECT_GT(glm::length(d), 1.0f);
    }
  }
}

TEST_F(CreateTurretTest, UnknownKindMakesNothingAndSavesNothing) {
  EXPECT_EQ(manager->CreateTurret(5, false), nullptr);
  // The key must be absent, not merely 0: a failed creation writes nothing at all.
  EXPECT_FALSE(store->HasKey(Constant::TurretCountData));
  EXPECT_TRUE(manager->GetTurrets().empty());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Adds the pointer whose selected turret is the one RemoveTurret acts on, as that call takes no
// argument.
class RemoveTurretTest : public TurretManagerTest {
 protected:
  void SetUp() override {
    TurretManagerTest::SetUp();
    pointer = gameManager->GetEntity().AddComponent<TurretPointer>();
  }
  // Slots 0..n-1 of a group with kinds `kinds`, restored into live turrets.
  void Restore(bool legend, std::vector<int32_t> kinds) {
    // Fills the store only; the turrets come alive in the manager's first run, so callers step
    // frames before they ask for them.
    const TurretKeys& keys = TurretKeys::Of(legend);
    store->SetInt(keys.count, static_cast<int32_t>(kinds.size()));
    for (size_t i = 0; i < kinds.size(); ++i) {
      const auto slot = static_cast<int32_t>(i);
      // Every value depends on the slot: slot 2 has x 2, z 12 and health 52. After a move, each
      // value tells which slot it came from.
      StoreSlot(legend, slot, kinds[i], static_cast<float>(slot), 10.0f + slot, 50 + slot);
      const std::string kindCount = Constant::Indexed(keys.count, kinds[i]);
      // Adds to the stored count, so kinds {0, 1, 1} end with 1 for kind 0 and 2 for kind 1.
      store->SetInt(kindCount, store->GetInt(kindCount) + 1);
    }
  }
  void Remove(Turret* t) {
    pointer->pointedTurret = t;
    manager->RemoveTurret();
    // Lets the destroyed turret leave the world before the caller counts the live ones.
    StepFrames(1);
  }

  TurretPointer* pointer = nullptr;
};

TEST_F(RemoveTurretTest, LaterSlotsMoveDownAndTheStaleLastSlotStays) {
  Restore(false, {0, 1, 1});
  Restore(true, {0});
  StepFrames(2);  // restored in the manager's first run
  // Both are fetched before the removal, because their ids change with it and GetTurret would then
  // find other turrets under the same numbers.
  Turret* second = manager->GetTurret(1, false);
  Turret* third = manager->GetTurret(2, false);

  Remove(manager->GetTurret(0, false));
  // Three normal turrets and one legend turret, less the removed one.
  EXPECT_EQ(manager->GetTurrets().size(), 3u);
  EXPECT_EQ(second->id, 0);
  EXPECT_EQ(third->id, 1);
  EXPECT_EQ(store->GetInt(Constant::TurretCountData), 2);
  EXPECT_EQ(store->GetInt("TurretCountData0"), 0);
  EXPECT_EQ(store->GetInt("TurretCountData1"), 2);
  EXPECT_EQ(store->GetInt("TurretNumberData0"), 1);
  // Old slot 1 has moved to slot 0, and old slot 2 to slot 1 with its z of 12 and health of 52.
  EXPECT_EQ(store->GetFloat("TurretPosXData0"), 1.0f);
  EXPECT_EQ(store->GetFloat("TurretPosZData1"), 12.0f);
  EXPECT_EQ(store->GetInt("TurretHealthData1"), 52);
  // The old last slot keeps its keys, equal to the removed last slot's.
  EXPECT_EQ(store->GetFloat("TurretPosXData2"), 2.0f);
  EXPECT_EQ(store->GetInt("TurretNumberData2"), 1);
  // The legend group is untouched.
  EXPECT_EQ(store->GetInt(Constant::LegendTurretCountData), 1);
  EXPECT_EQ(manager->GetTurret(0, true)->id, 0);

  // The last slot: nothing to copy, the counts drop.
  Remove(third);
  // Its id is now 1, the last of two slots, so the total falls to 1 and the count of kind 1 from 2
  // to 1.
  EXPECT_EQ(store->GetInt(Constant::TurretCountData), 1);
  EXPECT_EQ(store->GetInt("TurretCountData1"), 1);
  EXPECT_EQ(store->GetInt("TurretNumberData0"), 1);
  // Legend slots are removed in their own list.
  Remove(manager->GetTurret(0, true));
  EXPECT_EQ(store->GetInt(Constant::LegendTurretCountData), 0);
  EXPECT_EQ(store->GetInt("LegendTurretCountData0"), 0);
  EXPECT_EQ(store->GetInt(Constant::TurretCountData), 1);
}

TEST_F(RemoveTurretTest, AMissingLiveTurretDoesNotStopTheMove) {
  Restore(false, {0, 1, 0});
  StepFrames(2);  // restored in the manager's first run
  // Only the live turret goes; slot 1 stays in the store and in the total, so the list and the
  // world now differ.
  world.Destroy(&manager->GetTurret(1, false)->GetEntity());
  StepFrames(1);
  Turret* third = manager->GetTurret(2, false);

  Remove(manager->GetTurret(0, false));
  EXPECT_TRUE(LogHas("slot 1 has no live turret"));
  EXPECT_EQ(third->id, 1);
  // The data of the missing turret moves down like the others: slot 0 takes its kind 1, and slot 1
  // takes kind 0 and x 2 from old slot 2.
  EXPECT_EQ(store->GetInt("TurretNumberData0"), 1);
  EXPECT_EQ(store->GetInt("TurretNumberData1"), 0);
  EXPECT_EQ(store->GetFloat("TurretPosXData1"), 2.0f);
  // The total counts saved slots, 3 - 1 = 2, although a single turret is still alive.
  EXPECT_EQ(store->GetInt(Constant::TurretCountData), 2);
}

TEST_F(RemoveTurretTest, NothingSelectedOrATurretOutsideTheListKeepsTheList) {
  Restore(false, {0, 1});
  StepFrames(2);  // restored in the manager's first run
  const std::vector<std::string> before = StoreDump();
  Remove(nullptr);
  EXPECT_EQ(StoreDump(), before);
  EXPECT_EQ(manager->GetTurrets().size(), 2u);

  Turret* stray = manager->GetTurret(1, false);
  // An id past the two saved slots, so no slot can be matched to this turret.
  stray->id = 7;
  Remove(stray);
  EXPECT_EQ(StoreDump(), before);
  // The selected turret still leaves the world, but no slot is moved and no count drops.
  EXPECT_EQ(manager->GetTurrets().size(), 1u);
  EXPECT_TRUE(LogHas("outside the saved list"));
}

}  // namespace
}  // namespace game
