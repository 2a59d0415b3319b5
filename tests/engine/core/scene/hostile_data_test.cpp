// Data that asks for more than the game can hold is refused before anything is made, with the
// file, the place and the reason. This program runs under a memory ceiling, so a regression
// that makes what it should have refused fails here instead of filling the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene/data_json.h"
#include "engine/core/scene/made_count.h"
#include "engine/core/scene/project_config.h"
#include "engine/core/scene/scene_loader.h"
#include "engine/core/scene/world.h"
#include "scene_test_support.h"
#include "support/world_fixture.h"

namespace {

// Fills pools at creation as the game's managers do, from a template, a list of templates and
// an object of its own tree.
class Spawner : public engine::Component {
  SCRAPLINE_COMPONENT(Spawner)
 public:
  // The same constants go to Copies and to the filling loops, so what is declared is what is made.
  // The expected messages spell out 70 and 10, so a change here must be made there too.
  static constexpr int ITEM_COPIES = 70;
  static constexpr int KIND_COPIES = 10;
  static constexpr int LABEL_COPIES = 5;

  engine::TemplateRef item;
  std::vector<engine::TemplateRef> kinds;
  engine::Ref<engine::Entity> label;

  // Tells the loader how many copies each field will make. The loader can then count a whole tree
  // from the data, before any OnCreate has run.
  void DeclareFields(engine::FieldList& f) override {
    f.Field("item", item).Copies(ITEM_COPIES);
    f.Field("kinds", kinds).Copies(KIND_COPIES);
    f.Field("label", label).Copies(LABEL_COPIES);
  }

 protected:
  // A copied object may hold a Spawner too, whose own OnCreate fills its pool in turn; this is how
  // pools multiply. A label that leads to this object or to one above it would copy the copier
  // without end.
  void OnCreate() override {
    auto fill = [this](const engine::Entity* from, int copies) {
      // A field the data leaves out gives a null source and makes no copies.
      for (int i = 0; from && i < copies; ++i) {
        GetWorld().Instantiate(*from, &GetEntity());
      }
    };
    fill(item.Get(), ITEM_COPIES);
    for (const engine::TemplateRef& kind : kinds) {
      fill(kind.Get(), KIND_COPIES);
    }
    fill(label.Get(), LABEL_COPIES);
  }
};

// Puts commas only between items, so the result fits inside a JSON list. Zero times gives "",
// which makes an empty list.
std::string Repeated(const std::string& item, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += (i ? ", " : "") + item;
  }
  return out;
}

// A template of `objects` objects: a root and plain children.
engine::DataFile Plain(const std::string& name, int objects) {
  // The root counts as one of the objects, hence objects - 1 children. Plain("Leaf", 1) gets an
  // empty children list.
  return {"templates/" + name + ".json", R"({"name": ")" + name + R"(", "children": [)" +
                                             Repeated(R"({"name": "part"})", objects - 1) + "]}"};
}

// The fields are put in after "type" and a comma, so at least one must be given for the result to
// be JSON.
engine::DataFile Pooling(const std::string& name, const std::string& fields) {
  return {"templates/" + name + ".json",
          R"({"name": ")" + name + R"(", "components": [{"type": "Spawner", )" + fields + "}]}"};
}

class HostileData : public testing_support::WorldFixture {
 protected:
  engine::ProjectConfig project = scene_test::TestProject();
};

// One set of templates loaded together, with all the errors it must give, in order. The name in
// what is printed when a case fails.
struct TemplateCase {
  const char* what;
  std::vector<engine::DataFile> files;
  std::vector<std::string> expected;
};

// Chains of pools multiply: each level is counted through every level below it, and only the
// template whose own fields cross the budget is named, not each one above it.
TEST_F(HostileData, TemplatesThatWouldMakeTooManyObjectsAreRefusedBeforeAnyIsMade) {
  // Counted from the bottom: Leaf is 1, Low 1 + 70 × 1 = 71, Middle 1 + 70 × 71 = 4971, and Top 1
  // + 70 × 4971 = 347971, the first above 200000. For the list of kinds it is 3000 entries × 10
  // copies × 10 objects, plus the manager itself, so 300001. The last two cases have no finite
  // count and get a message of their own.
  const TemplateCase cases[] = {
      {"three levels of pools",
       {Pooling("Top", R"("item": "Middle")"), Pooling("Middle", R"("item": "Low")"),
        Pooling("Low", R"("item": "Leaf")"), Plain("Leaf", 1)},
       {"templates/Top.json: components[0].item: 70 copies of 4971 objects make 347970 objects; "
        "making one copy of this template would make 347971 objects, more than the 200000 "
        "allowed"}},
      {"a fourth level above it is not named again",
       {Pooling("Above", R"("item": "Top", "kinds": ["Leaf"])"),
        Pooling("Top", R"("item": "Middle")"), Pooling("Middle", R"("item": "Low")"),
        Pooling("Low", R"("item": "Leaf")"), Plain("Leaf", 1)},
       {"templates/Top.json: components[0].item: 70 copies of 4971 objects make 347970 objects; "
        "making one copy of this template would make 347971 objects, more than the 200000 "
        "allowed"}},
      {"a long list of kinds",
       {Pooling("Manager", R"("kinds": [)" + Repeated(R"("Enemy")", 3000) + "]"),
        Plain("Enemy", 10)},
       {"templates/Manager.json: components[0].kinds: 10 copies of each of 3000 entries (10 "
        "objects each on average) make 300000 objects; making one copy of this template would "
        "make 300001 objects, more than the 200000 allowed"}},
      {"copies of its own root",
       {{"templates/Self.json",
         R"({"name": "Self", "components": [{"type": "Spawner", "label": "/Self"}]})"}},
       {"templates/Self.json: components[0].label: the copies made here lead back into the "
        "objects that make them; making one copy of this template would never end"}},
      {"copies of an object holding the copier",
       {{"templates/Nest.json", R"({"name": "Nest", "children": [{"name": "Inner",
          "components": [{"type": "Spawner", "label": ".."}]}]})"}},
       {"templates/Nest.json: children[0].components[0].label: the copies made here lead back "
        "into the objects that make them; making one copy of this template would never end"}},
  };
  for (const TemplateCase& c : cases) {
    // Each case gets its own world, as the cases use the same template names again and must not
    // find each other's.
    engine::World fresh;
    const engine::DataReport report = engine::LoadTemplates(fresh, project, c.files);
    EXPECT_EQ(report.errors, c.expected) << c.what;
    // In the first two cases Leaf is well within the budget, yet it is missing as well: one
    // refused template holds back the whole set.
    EXPECT_EQ(fresh.FindTemplate("Leaf"), nullptr) << c.what << ": nothing is made";
  }
}

TEST_F(HostileData, ScenesThatWouldMakeTooManyObjectsAreRefusedAndMakeNothing) {
  // These two are within the budget and do load: Enemy is 10 objects, Pickup 1 + 70 × 10 = 701.
  // Templates do not show in EntityCount, so a zero below means that the scene made nothing.
  ASSERT_TRUE(engine::LoadTemplates(world, project,
                                    {Plain("Enemy", 10), Pooling("Pickup", R"("item": "Enemy")")})
                  .Ok());
  struct Case {
    const char* what;
    std::string scene;
    std::string expected;
  };
  // A manager with a pool of Pickups is 1 + 70 × 701 = 49071 objects, below the limit by itself.
  // Three hundred of them make 14721300 and ten instances 490710, so the sum over the scene is
  // what gets refused, with the first pool named. The wide case has no pool to name: 200000
  // children and their parent are one too many, and the message gives only the file.
  const Case cases[] = {
      {"a manager whose list of kinds repeats",
       R"({"objects": [{"name": "Manager", "components": [{"type": "Spawner", "kinds": [)" +
           Repeated(R"("Enemy")", 3000) + "]}]}]}",
       "scenes/Main.json: objects[0].components[0].kinds: 10 copies of each of 3000 entries (10 "
       "objects each on average) make 300000 objects; making this scene would make 300001 "
       "objects, more than the 200000 allowed"},
      {"many small pools side by side",
       R"({"objects": [)" +
           Repeated(R"({"name": "M", "components": [{"type": "Spawner", "item": "Pickup"}]})",
                    300) +
           "]}",
       "scenes/Main.json: objects[0].components[0].item: 70 copies of 701 objects make 49070 "
       "objects; making this scene would make 14721300 objects, more than the 200000 allowed"},
      {"instances of one of the file's templates, each filling a pool",
       R"({"templates": {"Pool": {"name": "Pool", "components": [{"type": "Spawner",
          "item": "Pickup"}]}}, "objects": [)" +
           Repeated(R"({"template": "Pool"})", 10) + "]}",
       "scenes/Main.json: objects[0] (Pool).components[0].item: 70 copies of 701 objects make "
       "49070 objects; making this scene would make 490710 objects, more than the 200000 "
       "allowed"},
      {"siblings beyond the budget",
       R"({"objects": [{"name": "Wide", "children": [)" + Repeated(R"({"name": "c"})", 200000) +
           "]}]}",
       "scenes/Main.json: making this scene would make 200001 objects, more than the 200000 "
       "allowed"},
  };
  for (const Case& c : cases) {
    const engine::DataReport report =
        engine::BuildScene(world, project, {"scenes/Main.json", c.scene});
    EXPECT_EQ(report.Message(), c.expected) << c.what;
    // Also lets the next case start from an empty world, since all of them share this one.
    EXPECT_EQ(world.EntityCount(), 0u) << c.what;
  }
}

// The count is what making really makes, so the budget means what it says.
TEST_F(HostileData, TheCountMatchesWhatIsMade) {
  ASSERT_TRUE(engine::LoadTemplates(world, project,
                                    {Plain("Enemy", 3), Pooling("Pickup", R"("item": "Enemy")")})
                  .Ok());
  // The path "./Label" starts at the Manager, which holds the component. Each copy of Label brings
  // its Glyph along and so counts as two.
  const std::string scene = R"({"objects": [
      {"name": "Manager", "components": [{"type": "Spawner", "kinds": ["Enemy", "Pickup"],
                                          "label": "./Label"}],
       "children": [{"name": "Label", "children": [{"name": "Glyph"}]}]}]})";
  // Manager 1 + Label 2 + 10 × Enemy 3 + 10 × Pickup (1 + 70 × 3) + 5 × Label 2.
  const std::size_t expected = 1 + 2 + 30 + 10 * 211 + 10;
  // This scene stays within the budget and is built, so the Spawners run and fill their pools.
  ASSERT_TRUE(engine::BuildScene(world, project, {"scenes/Main.json", scene}).Ok());
  // The sum is 2153. If counting and making drift apart, for instance when a pool inside a pool is
  // left out, the two numbers differ here.
  EXPECT_EQ(world.EntityCount(), expected);
}

TEST_F(HostileData, JsonTooLargeForItsPurposeIsRefusedWithItsPlace) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  std::string manyKeys = R"({"objects": [], "wide": {)";
  // Runs up to and including 1000, which gives 1001 keys, one more than allowed.
  for (int i = 0; i <= 1000; ++i) {
    manyKeys += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 0";
  }
  manyKeys += "}}";
  // The largest double is about 1.8e308, so 1e400 does not fit; column 26 is the last digit of
  // that number on the second line. "wide" is no key of a scene either, but the size is refused
  // first and is the only thing reported.
  const Case cases[] = {
      {"a number beyond a double", "{\"objects\": [\n  {\"name\": \"A\", \"x\": 1e400}]}",
       "scenes/Main.json: not valid JSON: line 2, column 26: number overflow parsing '1e400'"},
      {"an object of 1001 keys", manyKeys,
       "scenes/Main.json: wide: an object has more than 1000 keys"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::CheckScene(world, project, {"scenes/Main.json", c.text}).Message(),
              c.expected)
        << c.what;
  }
}

TEST_F(HostileData, AProjectWithTooManyTagsIsRefused) {
  std::string text = R"({"layers": {"Default": 0}, "collisions": {}, "tags": ["NoTag")";
  // With "NoTag" already in the list, 300 more make the 301 of the message.
  for (int i = 0; i < 300; ++i) {
    text += ", \"t" + std::to_string(i) + "\"";
  }
  engine::ProjectConfig config;
  EXPECT_EQ(config.LoadText(text + "]}", "project.json").Message(),
            "project.json: tags: lists 301 tags; a project may have at most 256");
}

// A file with a problem in every value: the first hundred are listed, the rest counted.
TEST_F(HostileData, ManyProblemsAreListedUpToAHundredAndCounted) {
  // Every object has exactly one problem, its unknown layer, so the total equals the number of
  // objects.
  const engine::DataReport report = engine::CheckScene(
      world, project,
      {"scenes/Main.json",
       R"({"objects": [)" + Repeated(R"({"name": "A", "layer": "Sky"})", 5000) + "]}"});
  EXPECT_EQ(report.total, 5000u);
  // Stops the test on a mismatch, because front() on an empty list would be undefined.
  ASSERT_EQ(report.errors.size(), engine::DataReport::MAX_LISTED);
  EXPECT_EQ(report.errors.front(), "scenes/Main.json: objects[0].layer: unknown layer 'Sky'");
  const std::string message = report.Message();
  // Takes the last line of the message: 5000 problems less the 100 listed leaves 4900. Without a
  // line break rfind gives npos, npos + 1 is 0, and the whole message is compared.
  EXPECT_EQ(message.substr(message.rfind('\n') + 1), "... and 4900 more problems");
}

}  // namespace
