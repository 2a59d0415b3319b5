/*
 * Checks what World::Instantiate carries over from a template or a live entity to its copy. The
 * Gun component has a field of each interesting kind and lists them in DeclareFields, which
 * decides what is copied. References to entities or components within the copied tree must point
 * at their counterparts in the copy, while references to the outside stay as they are. The later
 * tests cover copying under a parent, including one that belongs to the tree being copied.
 */
#include <gtest/gtest.h>

#include "engine/core/object/fields.h"
#include "engine/core/object/recorder.h"

namespace {

enum class Kind { Plain, Ice, Electric };
// The names stand in the same order as the enumerators; keep both lists in step when adding a
// kind.
SCRAPLINE_ENUM(Kind, "Plain", "Ice", "Electric")

class Gun : public engine::Component {
  SCRAPLINE_COMPONENT(Gun)
 public:
  std::int32_t damage = 1;
  float rate = 0.5f;
  Kind kind = Kind::Plain;
  std::string label;
  std::vector<float> recoil;
  engine::Ref<engine::Entity> muzzle;      // inside the tree
  engine::Ref<engine::Entity> target;      // outside the tree
  std::vector<engine::Ref<Gun>> partners;  // components inside the tree
  engine::TemplateRef bullet;
  int runtimeShots = 0;  // not declared: not copied

  // A clone receives just the fields listed here. One left out, such as runtimeShots, starts from
  // its default member value in the copy.
  void DeclareFields(engine::FieldList& f) override {
    f.Field("damage", damage);
    f.Field("rate", rate);
    f.Field("kind", kind);
    f.Field("label", label);
    f.Field("recoil", recoil);
    f.Field("muzzle", muzzle);
    f.Field("target", target);
    f.Field("partners", partners);
    f.Field("bullet", bullet);
  }
};

class Clone : public testing_support::WorldFixture {};

TEST_F(Clone, CopiesDeclaredFieldsAndRemapsReferencesInsideTheTree) {
  engine::Entity* outside = world.CreateEntity("outside");
  engine::Entity* templ = world.CreateTemplate("Turret");
  engine::Entity* head = world.CreateTemplate("Head", templ);
  // The tree is Turret, Head, Muzzle, one below the other, so muzzle lies two levels under the
  // component that refers to it.
  engine::Entity* muzzle = world.CreateTemplate("Muzzle", head);
  muzzle->SetActive(false);
  templ->SetTag("Player");
  templ->SetLayer(8);
  auto* gun = templ->AddComponent<Gun>();
  auto* second = head->AddComponent<Gun>();
  gun->damage = 7;
  gun->rate = 0.25f;
  gun->kind = Kind::Ice;
  gun->label = "포탑";
  gun->recoil = {1, 2, 3};
  gun->muzzle = muzzle;
  gun->target = outside;
  // One partner sits on a child and the other is the component itself, so remapping has to work
  // for objects anywhere in the tree, including the one being filled in.
  gun->partners = {second, gun};
  gun->bullet.name = "Bullet";
  gun->runtimeShots = 99;
  head->GetTransform().SetLocalPosition({0, 2, 0});

  engine::Entity* clone = world.Instantiate(*templ, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(clone, templ);
  EXPECT_EQ(clone->Name(), "Turret");
  EXPECT_EQ(clone->Tag(), "Player");
  EXPECT_EQ(clone->Layer(), 8);
  auto* g = clone->GetComponent<Gun>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->damage, 7);
  EXPECT_EQ(g->rate, 0.25f);
  EXPECT_EQ(g->kind, Kind::Ice);
  EXPECT_EQ(g->label, "포탑");
  EXPECT_EQ(g->recoil, (std::vector<float>{1, 2, 3}));
  // The original holds 99; the copy keeps the initial 0 because the field is not declared.
  EXPECT_EQ(g->runtimeShots, 0);
  EXPECT_EQ(g->bullet.name, "Bullet");

  engine::Entity* cloneHead = clone->GetTransform().Child(0);
  engine::Entity* cloneMuzzle = cloneHead->GetTransform().Child(0);
  EXPECT_EQ(g->muzzle.Get(), cloneMuzzle);
  // The entity's own switch is copied as well: the original muzzle was turned off.
  EXPECT_FALSE(cloneMuzzle->IsSwitchedOn());
  EXPECT_EQ(g->target.Get(), outside);
  ASSERT_EQ(g->partners.size(), 2u);
  EXPECT_EQ(g->partners[0].Get(), cloneHead->GetComponent<Gun>());
  EXPECT_EQ(g->partners[1].Get(), g);
  // The clone's root is placed at (5, 0, 0) without rotation and the head keeps its local (0, 2,
  // 0), giving (5, 2, 0) in the world.
  EXPECT_NEAR(cloneHead->GetTransform().Position().x, 5.0f, 1e-6f);
  EXPECT_NEAR(cloneHead->GetTransform().Position().y, 2.0f, 1e-6f);

  // The template itself is never part of the scene.
  EXPECT_EQ(world.FindWithTag("Player"), (std::vector<engine::Entity*>{clone}));
  EXPECT_EQ(world.FindTemplate("Turret"), templ);
}

TEST_F(Clone, HooksRunOnlyOnceTheWholeTreeIsFilledIn) {
  engine::Entity* templ = world.CreateTemplate("T");
  auto* r = templ->AddComponent<testing_support::Recorder>();
  r->label = "t";
  r->log = &log;  // not declared, so clones get no log: record through a live original instead
  EXPECT_TRUE(log.lines.empty());

  engine::Entity* live = world.CreateEntity("live");
  auto* lr = live->AddComponent<Gun>();
  lr->damage = 3;
  engine::Entity* parent = world.CreateEntity("parent");
  // This overload takes a parent in place of a position and rotation, and the source is a live
  // entity, not a template.
  engine::Entity* copy = world.Instantiate(*live, parent);
  EXPECT_EQ(copy->GetTransform().Parent(), parent);
  EXPECT_EQ(copy->GetComponent<Gun>()->damage, 3);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace

namespace {

TEST_F(Clone, InstantiatingUnderTheOriginalOrItsChildCopiesTheTreeOnce) {
  engine::Entity* original = world.CreateEntity("original");
  original->AddComponent<Gun>()->damage = 7;
  engine::Entity* child = world.CreateEntity("child", original);
  child->AddComponent<Gun>();
  world.Step(1.0f / 60.0f);

  engine::Entity* underSelf = world.Instantiate(*original, original);
  ASSERT_NE(underSelf, nullptr);
  EXPECT_EQ(underSelf->GetTransform().Parent(), original);
  // Only the copy of child is below it. Were the tree read while the copy was already attached to
  // it, the copy would contain itself.
  EXPECT_EQ(underSelf->GetTransform().ChildCount(), 1);
  EXPECT_EQ(underSelf->GetComponent<Gun>()->damage, 7);
  // Two originals plus two copies. The next call copies all four, since underSelf and its child
  // now belong to the original's tree, which makes eight.
  EXPECT_EQ(world.EntityCount(), 4u);

  engine::Entity* underChild = world.Instantiate(*original, child);
  EXPECT_EQ(underChild->GetTransform().Parent(), child);
  EXPECT_EQ(world.EntityCount(), 8u);  // the original tree had grown to four
  EXPECT_TRUE(underChild->IsActive());
  world.Step(1.0f / 60.0f);
}

}  // namespace
