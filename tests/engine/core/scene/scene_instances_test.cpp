/*
 * Scene text whose "templates" are copied into "objects" is built into entities, and the tests
 * check both the results and the exact error messages. They write JSON, hand it to Build, which
 * fills the fixture's world, and then look entities up with At by absolute path. ROW_TEMPLATE is
 * shared by several tests, and its gun points at "/Target", so those scenes put an object of that
 * name first. Other tests call the expansion to plain text or the loading of template files
 * directly, without looking at entities.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene/scene_loader.h"
#include "scene_test_support.h"
#include "support/world_fixture.h"

namespace {

using scene_test::Gun;
using scene_test::Health;

class SceneInstances : public testing_support::WorldFixture {
 protected:
  // The text is passed under the name "scene.json", which is why every message expected from Build
  // in the error cases starts with that name.
  engine::DataReport Build(const std::string& text) {
    return engine::BuildScene(world, project, {"scene.json", text});
  }
  // Follows an absolute path one name at a time, first among objects without a parent, then among
  // the children of the last one found. Returns null as soon as a name is missing, so callers that
  // expect absence compare with null. If several objects at one level share a name, the last one
  // wins.
  engine::Entity* At(const std::string& path) {
    engine::Entity* at = nullptr;
    // Starting at 1 skips the leading slash, so a path given without one would lose its first
    // letter.
    std::size_t start = 1;
    while (start <= path.size()) {
      // find gives npos after the last slash, and min turns that into the path's end. For
      // "/Menu/Row" the first cut is 5 and gives "Menu"; the second is 9 and gives "Row", after
      // which start is 10 and the loop ends.
      const std::size_t cut = std::min(path.find('/', start), path.size());
      const std::string name = path.substr(start, cut - start);
      engine::Entity* next = nullptr;
      if (!at) {
        // The world finds the name at any depth, so entities with a parent are passed over: "/Row"
        // must not match the Row below "/Menu".
        for (engine::Entity* e : world.FindAllByName(name)) {
          next = e->GetTransform().Parent() ? next : e;
        }
      } else {
        for (int i = 0; i < at->GetTransform().ChildCount(); ++i) {
          engine::Entity* child = at->GetTransform().Child(i);
          next = child->Name() == name ? child : next;
        }
      }
      if (!next) {
        return nullptr;
      }
      at = next;
      start = cut + 1;
    }
    return at;
  }
  engine::ProjectConfig project = scene_test::TestProject();
};

// A row with a button whose gun aims at the row's own muzzle and a partner outside the row.
constexpr const char* ROW_TEMPLATE = R"("Row": {"name": "Row", "layer": "UI",
  "transform": {"position": [0, 1, 0]},
  "components": [{"type": "Health", "hp": 5}],
  "children": [
    {"name": "Button", "components": [
      {"type": "Gun", "label": "buy", "muzzle": "../Muzzle", "partner": "/Target"}]},
    {"name": "Muzzle"}]})";

// Makes one bare instance and one that changes nearly everything, side by side, so that a change
// leaking from the second into the template or the first would show.
TEST_F(SceneInstances, InstancesCopyTheirTemplateWithTheirOwnDifferences) {
  // ROW_TEMPLATE is a bare key and value, so the braces around it come from the strings joined to
  // it here.
  const engine::DataReport report = Build(std::string(R"({"templates": {)") + ROW_TEMPLATE +
                                          R"(}, "objects": [
    {"name": "Target", "components": [{"type": "Gun"}]},
    {"name": "Menu", "children": [
      {"template": "Row"},
      {"template": "Row", "name": "Second", "active": false,
       "transform": {"position": [0, -1, 0]},
       "children": [{"name": "Extra"}],
       "overrides": {"Button/Gun.label": "sell", "Health.hp": 9, "Button/Gun.count": 4,
                     "Extra/active": false, "Muzzle/transform.scale": 2}}]}]})");
  ASSERT_TRUE(report.Ok()) << report.Message();

  engine::Entity* first = At("/Menu/Row");
  engine::Entity* second = At("/Menu/Second");
  // Stops the test here if either is missing, since both pointers are used below.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Layer(), 5);
  EXPECT_EQ(second->Layer(), 5);
  EXPECT_TRUE(first->IsSwitchedOn());
  EXPECT_FALSE(second->IsSwitchedOn());
  EXPECT_EQ(first->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
  // The instance's own transform replaces the template's position of (0, 1, 0); it is not added to
  // it.
  EXPECT_EQ(second->GetTransform().LocalPosition(), glm::vec3(0, -1, 0));
  EXPECT_EQ(first->GetComponent<Health>()->hp, 5);
  // "Health.hp" has no object path before the component, so it applies to the top object of the
  // instance.
  EXPECT_EQ(second->GetComponent<Health>()->hp, 9);

  Gun* gun1 = At("/Menu/Row/Button")->GetComponent<Gun>();
  Gun* gun2 = At("/Menu/Second/Button")->GetComponent<Gun>();
  EXPECT_EQ(gun1->label, "buy");
  // The template sets no count, so this is the value a Gun starts with.
  EXPECT_EQ(gun1->count, 1);
  EXPECT_EQ(gun2->label, "sell");
  EXPECT_EQ(gun2->count, 4);
  // A relative path leads within each instance; an absolute one to the same object for all.
  EXPECT_EQ(gun1->muzzle.Get(), At("/Menu/Row/Muzzle"));
  // "../Muzzle" goes from Button up to its own row and down again, so the second gun must not
  // point into the first row.
  EXPECT_EQ(gun2->muzzle.Get(), At("/Menu/Second/Muzzle"));
  EXPECT_EQ(gun1->partner.Get(), At("/Target")->GetComponent<Gun>());
  EXPECT_EQ(gun2->partner.Get(), gun1->partner.Get());
  // A single number for the scale fills all three axes.
  EXPECT_EQ(At("/Menu/Second/Muzzle")->GetTransform().LocalScale(), glm::vec3(2));
  EXPECT_EQ(At("/Menu/Row/Muzzle")->GetTransform().LocalScale(), glm::vec3(1));
  // The instance's children are added to the template's, as Button and Muzzle are still there. An
  // override can reach the added child too.
  ASSERT_NE(At("/Menu/Second/Extra"), nullptr);
  EXPECT_FALSE(At("/Menu/Second/Extra")->IsSwitchedOn());
  EXPECT_EQ(At("/Menu/Row/Extra"), nullptr);
}

// Overrides are written at several levels here, and the outermost one that names a field decides
// its value.
TEST_F(SceneInstances, TemplatesNestAndOverridesReachIntoInstancesInsideThem) {
  const engine::DataReport report = Build(std::string(R"({"templates": {)") + ROW_TEMPLATE +
                                          R"(,
    "Panel": {"name": "Panel", "children": [
      {"template": "Row", "overrides": {"Button/Gun.label": "from panel", "Health.hp": 3}}]},
    "RedRow": {"template": "Row", "overrides": {"Button/Gun.label": "red"}},
    "Plain": {"name": "Plain", "children": [{"template": "Row"}]}},
  "objects": [
    {"name": "Target", "components": [{"type": "Gun"}]},
    {"template": "Panel", "name": "A"},
    {"template": "Panel", "name": "B", "overrides": {"Row/Button/Gun.label": "from scene"}},
    {"template": "RedRow", "overrides": {"Health.hp": 7}},
    {"template": "Plain", "overrides": {"Row/Button/Gun.label": "into a bare one"}}]})");
  ASSERT_TRUE(report.Ok()) << report.Message();
  EXPECT_EQ(At("/A/Row/Button")->GetComponent<Gun>()->label, "from panel");
  EXPECT_EQ(At("/B/Row/Button")->GetComponent<Gun>()->label, "from scene");
  // Row says 5 and Panel changes it to 3. B overrides only the label, so Panel's value stays.
  EXPECT_EQ(At("/B/Row")->GetComponent<Health>()->hp, 3);
  // RedRow is itself an instance and gives no name, so the object keeps the name "Row" from the
  // innermost template.
  EXPECT_EQ(At("/Row/Button")->GetComponent<Gun>()->label, "red");
  EXPECT_EQ(At("/Row")->GetComponent<Health>()->hp, 7);
  EXPECT_EQ(At("/B/Row/Button")->GetComponent<Gun>()->muzzle.Get(), At("/B/Row/Muzzle"));
  // The Row inside Plain has no overrides of its own, and the path from outside must still reach
  // into it.
  EXPECT_EQ(At("/Plain/Row/Button")->GetComponent<Gun>()->label, "into a bare one");
}

TEST_F(SceneInstances, TheSceneReadsAsIfEveryInstanceWereWrittenOut) {
  engine::DataReport report;
  const std::string text = engine::ExpandSceneText(
      {"scene.json", R"({"templates": {"Dot": {"name": "Dot", "components": [
         {"type": "Health", "hp": 1}], "children": [{"name": "Eye"}]}},
       "objects": [{"name": "Top", "children": [
         {"template": "Dot", "name": "D1", "overrides": {"Health.hp": 2}}]}]})"},
      report);
  ASSERT_TRUE(report.Ok()) << report.Message();
  // Both sides are parsed first, so spacing and the order of keys do not matter. The result must
  // hold no "templates", "template" or "overrides" key.
  EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({"objects": [
    {"name": "Top", "children": [
      {"name": "D1", "components": [{"type": "Health", "hp": 2}],
       "children": [{"name": "Eye"}]}]}]})"));
}

// One scene with a single mistake and the whole message it must give.
struct ErrorCase {
  const char* templates;  // the file's "templates"
  const char* object;     // objects[1], after a plain "Target"
  const char* message;    // what follows "scene.json: "
};

// A mistake in an override is placed by its path as written. One inside a template is placed by
// the way down to it, with template names in brackets: A holds B, which holds A again, so the
// place is objects[1] (A).children[0] (B).children[0].template.
const ErrorCase ERROR_CASES[] = {
    {ROW_TEMPLATE, R"({"template": "Row", "overrides": {"Button/Gun.lable": "x"}})",
     "objects[1].overrides.Button/Gun.lable: Gun has no field 'lable' in the template 'Row'"},
    {ROW_TEMPLATE, R"({"template": "Row", "overrides": {"Buton/Gun.label": "x"}})",
     "objects[1].overrides.Buton/Gun.label: no object named 'Buton' at its top in the template "
     "'Row'"},
    {ROW_TEMPLATE, R"({"template": "Row", "overrides": {"Button/Health.hp": 1}})",
     "objects[1].overrides.Button/Health.hp: 'Button' has no Health component in the template "
     "'Row'"},
    {ROW_TEMPLATE, R"({"template": "Row", "overrides": {"Button/Gun": 1}})",
     "objects[1].overrides.Button/Gun: expected a path ending in Component.field, "
     "transform.position, transform.rotation, transform.scale, name, tag, layer or active, got "
     "'Gun' in the template 'Row'"},
    {ROW_TEMPLATE, R"({"template": "Row", "overrides": {"Button/Gun.count": "many"}})",
     "objects[1].overrides.Button/Gun.count: expected an int, got a text"},
    {ROW_TEMPLATE, R"({"template": "Row", "overrides": {"Button/Gun.muzzle": "./Nowhere"}})",
     "objects[1].overrides.Button/Gun.muzzle: no object at './Nowhere' (nothing named 'Nowhere' "
     "under '/Row/Button')"},
    {ROW_TEMPLATE, R"({"template": "Row", "colour": "red"})",
     "objects[1].colour: unknown key (expected template, name, tag, layer, active, transform, "
     "components, children, overrides)"},
    {ROW_TEMPLATE, R"({"template": "Rwo"})",
     "objects[1].template: no template named 'Rwo' in this file's templates (Row)"},
    {R"("Bad": {"name": "Bad", "components": [{"type": "Gun", "count": "x"}]})",
     R"({"template": "Bad"})", "objects[1] (Bad).components[0].count: expected an int, got a text"},
    {R"("Loop": {"name": "Loop", "children": [{"template": "Loop"}]})", R"({"template": "Loop"})",
     "objects[1] (Loop).children[0].template: the template 'Loop' holds an instance of itself "
     "(Loop -> Loop); making it would never end"},
    {R"("A": {"name": "A", "children": [{"template": "B"}]},
        "B": {"name": "B", "children": [{"template": "A"}]})",
     R"({"template": "A"})",
     "objects[1] (A).children[0] (B).children[0].template: the template 'A' holds an instance of "
     "itself (A -> B -> A); making it would never end"},
};

// The fixture already is a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class SceneInstanceErrors : public SceneInstances,
                            public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneInstanceErrors, EachStopsTheLoadNamingTheInstanceAndThePlace) {
  const ErrorCase& c = GetParam();
  const std::string text = std::string(R"({"templates": {)") + c.templates +
                           R"(}, "objects": [{"name": "Target", "components": [{"type": "Gun"}]},
                           )" +
                           c.object + "]}";
  const engine::DataReport report = Build(text);
  EXPECT_EQ(report.Message(), std::string("scene.json: ") + c.message);
  // Not even the correct "Target" before the faulty object may remain in the world.
  EXPECT_EQ(world.EntityCount(), 0u);
  engine::DataReport expanded;
  // If expanding reports an error, it must return no text. A mistake that expanding does not
  // report may still give text.
  EXPECT_TRUE(engine::ExpandSceneText({"scene.json", text}, expanded).empty() || expanded.Ok());
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneInstanceErrors, ::testing::ValuesIn(ERROR_CASES));

TEST_F(SceneInstances, DeepChainsAndHugeFanOutsAreRefusedBeforeTheyAreMade) {
  std::string chain = R"({"templates": {)";
  // T0 holds T1 and so on down to T19, which has no children: 20 levels against a limit of 16.
  for (int i = 0; i < 20; ++i) {
    chain += "\"T" + std::to_string(i) + "\": {\"name\": \"N\", \"children\": [" +
             (i < 19 ? "{\"template\": \"T" + std::to_string(i + 1) + "\"}" : "") + "]},";
  }
  // Every entry ends with a comma; the last one is turned into the brace that closes "templates".
  chain.back() = '}';
  const engine::DataReport deep = Build(chain + R"(, "objects": [{"template": "T0"}]})");
  ASSERT_EQ(deep.errors.size(), 1u) << deep.Message();
  EXPECT_NE(deep.Message().find("instances are nested more than 16 levels deep"), std::string::npos)
      << deep.Message();

  // Ten of ten of ten ... would be a billion objects.
  std::string wide = R"({"templates": {)";
  // W0 to W8 each hold ten of the next, which makes 10^9 leaves but only ten levels, so the limit
  // on objects is met and not the one on depth.
  for (int i = 0; i < 9; ++i) {
    wide += "\"W" + std::to_string(i) + "\": {\"name\": \"N\", \"children\": [";
    for (int k = 0; k < 10; ++k) {
      wide += (k ? "," : "") + std::string("{\"template\": \"W") + std::to_string(i + 1) + "\"}";
    }
    wide += "]},";
  }
  // W9 follows the comma left by W8 and ends the chain with a plain object.
  wide += R"("W9": {"name": "Leaf"}}, "objects": [{"template": "W0"}]})";
  const engine::DataReport huge = Build(wide);
  ASSERT_EQ(huge.errors.size(), 1u) << huge.Message();
  EXPECT_NE(huge.Message().find("would make more than 100000 objects"), std::string::npos)
      << huge.Message();
  EXPECT_EQ(world.EntityCount(), 0u);
}

// No template "Row" is given here, yet the message must be about the instance itself and not about
// an unknown name.
TEST_F(SceneInstances, TemplateFilesCannotHoldInstances) {
  const engine::DataReport report =
      engine::LoadTemplates(world, project, {{"templates/Box.json", R"({"name": "Box", "children": [
        {"template": "Row"}]})"}});
  EXPECT_EQ(report.Message(),
            "templates/Box.json: children[0].template: only a scene file's objects can be "
            "instances of its templates; write the object out here");
}

}  // namespace
