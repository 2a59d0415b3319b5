/*
 * Loads sets of template files from JSON text and checks the good and the refused cases.
 * References by name may cross between files in any order, so they are resolved against the whole
 * set, and one error keeps the entire set out of the world. The tests compare complete error
 * lists, order included. One test leaves the loader aside and makes a template in code whose
 * copies instantiate it again, to reach the world's nesting limit.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object/fields.h"
#include "engine/core/object/template_ref.h"
#include "engine/core/scene/scene_loader.h"
#include "scene_test_support.h"
#include "support/world_fixture.h"

namespace {

using scene_test::Gun;

class TemplateLoader : public testing_support::WorldFixture {
 protected:
  // The files of one call are judged together, and templates already in the world count as known
  // names too.
  engine::DataReport Load(const std::vector<engine::DataFile>& files) {
    return engine::LoadTemplates(world, project, files);
  }
  engine::ProjectConfig project = scene_test::TestProject();
};

TEST_F(TemplateLoader, TemplatesReferToEachOtherInAnyOrderAndCloneWithRemapping) {
  // Enemy (read first) names Bullet (read later), which names Spark (read last).
  const engine::DataReport report = Load({
      {"templates/Enemy.json", R"({"name": "Enemy", "tag": "Enemy", "layer": "Enemy",
        "components": [{"type": "Gun", "bullet": "Bullet", "muzzle": "./Gunpoint",
                        "partner": "/Enemy"}],
        "children": [{"name": "Gunpoint", "transform": {"position": [0, 1, 0]}}]})"},
      {"templates/Bullet.json", R"({"name": "Bullet", "layer": "Bullet",
        "components": [{"type": "Gun", "bullet": "Spark"}]})"},
      {"templates/Spark.json", R"({"name": "Spark"})"},
  });
  ASSERT_TRUE(report.Ok()) << report.Message();
  const engine::Entity* enemy = world.FindTemplate("Enemy");
  const engine::Entity* bullet = world.FindTemplate("Bullet");
  ASSERT_TRUE(enemy && bullet);
  EXPECT_TRUE(enemy->IsTemplate());
  EXPECT_EQ(world.EntityCount(), 0u);  // templates are not scene objects
  EXPECT_EQ(enemy->GetComponent<Gun>()->bullet.Get(), bullet);
  EXPECT_EQ(bullet->GetComponent<Gun>()->bullet.Get(), world.FindTemplate("Spark"));

  engine::Entity* clone = world.Instantiate(*enemy, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(clone, nullptr);
  Gun* gun = clone->GetComponent<Gun>();
  EXPECT_EQ(clone->Tag(), "Enemy");
  EXPECT_EQ(clone->Layer(), 10);
  EXPECT_EQ(gun->muzzle.Get(), clone->GetTransform().Child(0));  // remapped into the clone
  // "/Enemy" is the top of the template's own file, so in the clone it leads to the clone's own
  // Gun, not to the template's.
  EXPECT_EQ(gun->partner.Get(), gun);
  // References to templates are not remapped: the clone names the same Bullet template.
  EXPECT_EQ(gun->bullet.Get(), bullet);
  EXPECT_TRUE(gun->sawMuzzleAtCreate);
}

// Making a template that leads back to itself would make copies without end: each circle is
// named once, at the field that closes it, and no template is loaded.
TEST_F(TemplateLoader, TemplatesThatLeadBackToThemselvesAreRefused) {
  const engine::DataReport report = Load({
      {"templates/Coin.json", R"({"name": "Coin", "children": [{"name": "Pool",
        "components": [{"type": "Gun", "spares": ["Spark", "Coin"]}]}]})"},
      {"templates/Egg.json",
       R"({"name": "Egg", "components": [{"type": "Gun", "bullet": "Hen"}]})"},
      {"templates/Hen.json",
       R"({"name": "Hen", "components": [{"type": "Gun", "bullet": "Chick"}]})"},
      {"templates/Chick.json",
       R"({"name": "Chick", "components": [{"type": "Gun", "bullet": "Egg"}]})"},
      {"templates/Spark.json", R"({"name": "Spark"})"},
  });
  // From Chick the chain runs to Egg and Hen, and Hen's bullet closes it, so that field is named.
  // Coin leads to itself through a component on its child, at index 1 because Spark comes first in
  // the list.
  const std::vector<std::string> expected{
      "templates/Hen.json: components[0].bullet: templates make copies of each other (Chick "
      "-> Egg -> Hen -> Chick); making one would never end: a template may not lead back to "
      "itself",
      "templates/Coin.json: children[0].components[0].spares[1]: the template 'Coin' makes "
      "copies of itself (Coin -> Coin); making one would never end: a template may not lead "
      "back to itself",
  };
  EXPECT_EQ(report.errors, expected);
  // Spark has no fault of its own, yet it is kept out with the rest.
  EXPECT_EQ(world.FindTemplate("Spark"), nullptr);
}

// Templates made in code are never checked: a copy that copies its own template in its
// creation hook stops at the nesting limit instead of overflowing the stack.
class Breeder : public engine::Component {
  SCRAPLINE_COMPONENT(Breeder)
 public:
  engine::TemplateRef self;
  // Static, so that the counts cover the whole chain of copies, to which the test holds no
  // pointers.
  static inline int made = 0;
  static inline int refused = 0;

  void DeclareFields(engine::FieldList& f) override { f.Field("self", self); }

 protected:
  void OnCreate() override {
    ++made;
    // The inner call runs the next copy's OnCreate before it returns, so the calls nest. Only the
    // innermost gets nullptr; the outer ones get their copy back.
    if (self && GetWorld().Instantiate(*self.Get()) == nullptr) {
      ++refused;
    }
  }
};

TEST_F(TemplateLoader, CopiesThatCopyThemselvesStopAtTheNestingLimit) {
  engine::Entity* breeder = world.CreateTemplate("Breeder");
  breeder->AddComponent<Breeder>()->self = {"Breeder", breeder};
  // Reset after the setup, so that nothing counted while the template was made remains.
  Breeder::made = Breeder::refused = 0;
  EXPECT_NE(world.Instantiate(*breeder), nullptr);
  // With a limit of N, N copies are made and the attempt at copy N + 1 is refused, once.
  EXPECT_EQ(Breeder::made, engine::World::MAX_NESTED_INSTANTIATIONS);
  EXPECT_EQ(Breeder::refused, 1);
  EXPECT_NE(world.Instantiate(*breeder), nullptr) << "the limit is on nesting, not on copies";
}

TEST_F(TemplateLoader, AnyBrokenFileLoadsNoTemplateAtAll) {
  world.CreateTemplate("Existing");
  const engine::DataReport report = Load({
      {"t/Good.json", R"({"name": "Good", "components": [{"type": "Gun", "bullet": "Existing"}]})"},
      {"t/Named.json", R"({"name": "Other"})"},
      {"t/Existing.json", R"({"name": "Existing"})"},
      {"t/Dangling.json",
       R"({"name": "Dangling", "components": [{"type": "Gun", "bullet": "Good", "spares": ["Named"]}]})"},
      {"t/Broken.json", R"({"name": "Broken",)"},
      {"t/List.json", R"([{"name": "List"}])"},
      {"t/Path.json", R"({"name": "Path", "components": [{"type": "Gun", "muzzle": "/Good"}]})"},
  });
  // Dangling comes last although its file is fourth: names of other templates are checked after
  // the files' own errors. Its bullet "Good" resolves, but Named.json holds no template of that
  // name. The broken text is 18 characters long, so the missing key is reported at column 19.
  // "/Good" is looked up inside Path's own file, not among the templates.
  const std::vector<std::string> expected{
      "t/Named.json: name: the template is named 'Other' but its file is named 'Named'; they "
      "must match",
      "t/Existing.json: name: a template named 'Existing' already exists",
      "t/Broken.json: not valid JSON: line 1, column 19: syntax error while parsing object key - "
      "unexpected end of input; expected string literal",
      "t/List.json: expected an object {\"name\": ...}, got a list",
      "t/Path.json: components[0].muzzle: no object at '/Good' (nothing named 'Good' at the "
      "top of the file)",
      "t/Dangling.json: components[0].spares[0]: no template named 'Named'",
  };
  EXPECT_EQ(report.errors, expected);
  EXPECT_EQ(world.TemplateNames(), std::vector<std::string>{"Existing"});
}

}  // namespace
