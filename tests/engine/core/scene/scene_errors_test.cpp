/*
 * Feeds broken scene texts to the loader and mostly compares the whole message, which pins down
 * wording, place and number of problems together. The texts come from memory, under a file name
 * that the messages then begin with. Two tables hold the single faults, one for the fields of a
 * component and one for objects and whole files. Each refused text must leave the world empty,
 * which lets the cases of a test share one world. The last tests cover several problems in one
 * file and nesting that is too deep.
 */
#include <gtest/gtest.h>

#include "engine/core/scene/scene_loader.h"
#include "scene_test_support.h"
#include "support/world_fixture.h"

namespace {

// Every test goes through Build, which gives back the full report and not just success or failure,
// so both the text and the list of errors can be compared.
class SceneErrors : public testing_support::WorldFixture {
 protected:
  // Makes "Bullet" a known template name. The spares case needs it: its first entry must be found
  // so that only spares[1] is reported.
  void SetUp() override { world.CreateTemplate("Bullet"); }
  engine::DataReport Build(const std::string& text) {
    // The path only labels the messages; the text itself is passed along with it.
    return engine::BuildScene(world, project, {"data/scenes/MainScene.json", text});
  }
  engine::ProjectConfig project = scene_test::TestProject();
};

// The first text is placed inside a component's JSON object right after its type, so it is written
// as "field": value without braces. The second is compared in full, so a change of wording in the
// loader shows up here.
struct Case {
  const char* component;  // the fields of a Gun on objects[1] (after one plain object)
  const char* message;    // what follows "data/scenes/MainScene.json: objects[1].components[0]."
};

// One bad field at a time: each must stop the load with exactly this message.
const Case FIELD_CASES[] = {
    {R"("attackFrequency": "fast")", "attackFrequency: expected a float, got a text"},
    {R"("attackFrequency": 1e39)",
     "attackFrequency: expected a float, got a number too large for a float"},
    {R"("count": 1.5)", "count: expected an int, got a float"},
    {R"("count": 3000000000)",
     "count: expected an int, got a number outside -2147483648..2147483647"},
    {R"("count": -3000000000)",
     "count: expected an int, got a number outside -2147483648..2147483647"},
    {R"("armed": 1)", "armed: expected a bool, got an int"},
    {R"("label": null)", "label: expected a text, got null"},
    {R"("mode": "Swim")", "mode: expected one of Walk, Run, Fly, got 'Swim'"},
    {R"("mode": 1)", "mode: expected one of Walk, Run, Fly, got an int"},
    {R"("offset": [1, 2])", "offset: expected a vector3 [x, y, z], got a list"},
    {R"("offset": [1, "2", 3])", "offset: expected a vector3 [x, y, z], got a list"},
    {R"("size": {"x": 1})", "size: expected a vector2 [x, y], got an object"},
    {R"("weights": [1, 2, 3])", "weights: expected a vector4 [x, y, z, w], got a list"},
    {R"("aim": [0, 0, 0, 1])", "aim: expected a rotation [x, y, z] in degrees, got a list"},
    {R"("tint": "#12345")",
     "tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with channels 0..1, got a "
     "text"},
    {R"("tint": "#GG0000")",
     "tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with channels 0..1, got a "
     "text"},
    {R"("tint": [255, 0, 0])",
     "tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with channels 0..1, got a "
     "list"},
    {R"("falloff": 3)", "falloff: expected a curve {\"keys\": [[time, value], ...]}, got an int"},
    {R"("falloff": {"keys": [[0, 1], [0, 2]]})",
     "falloff[1]: key times must increase: 0 follows 0"},
    {R"("falloff": [[0, 1, 2]])",
     "falloff[0]: expected a key [time, value] or [time, value, inTangent, outTangent], got a "
     "list"},
    {R"("falloff": {"points": []})",
     "falloff: expected a curve {\"keys\": [[time, value], ...]}, got an object"},
    {R"("bullet": "Bulet")", "bullet: no template named 'Bulet'"},
    {R"("bullet": 7)", "bullet: expected a template name, got an int"},
    {R"("spares": ["Bullet", "Nope"])", "spares[1]: no template named 'Nope'"},
    {R"("targets": ["Enemy", "Sky"])", "targets[1]: unknown layer 'Sky'"},
    {R"("targets": "Enemy")", "targets: expected a list of layer names, got a text"},
    {R"("steps": [1, true])", "steps[1]: expected a float, got a bool"},
    {R"("steps": 1)", "steps: expected a list of float, got an int"},
    // Counts and times have ranges; the message gives both ends.
    {R"("rounds": 2000000000)", "rounds: expected a number from 0 to 100, got 2000000000"},
    {R"("rounds": -1)", "rounds: expected a number from 0 to 100, got -1"},
    {R"("delays": [1, 0, 60])", "delays[1]: expected a number from 0.01 to 60, got 0"},
    {R"("delays": [1e30])", "delays[0]: expected a number from 0.01 to 60, got 1e+30"},
    // Just above the top: every digit shows, not a rounded "60".
    {R"("delays": [60.000001])", "delays[0]: expected a number from 0.01 to 60, got 60.000001"},
    {R"("muzzle": "/Missing")",
     "muzzle: no object at '/Missing' (nothing named 'Missing' at the top of the file)"},
    {R"("muzzle": "./Missing")",
     "muzzle: no object at './Missing' (nothing named 'Missing' under '/Gunner')"},
    {R"("muzzle": "Spare")",
     "muzzle: expected a path starting with '/', './' or '../', got 'Spare'"},
    {R"("muzzle": "../..")", "muzzle: the path '../..' goes above the top objects of the file"},
    {R"("muzzle": "/Spare//x")", "muzzle: the path '/Spare//x' has an empty name in it"},
    {R"("muzzle": "/Twin")",
     "muzzle: the path '/Twin' is ambiguous: 2 objects are named 'Twin' at the top of the file"},
    {R"("muzzle": 5)",
     "muzzle: expected a path to an object such as \"/Root/Child\" or \"./Child\", got an int"},
    {R"("partner": "/Spare")", "partner: '/Spare' has no Gun component"},
    {R"("points": [".", "/Nope"])",
     "points[1]: no object at '/Nope' (nothing named 'Nope' at the top of the file)"},
    {R"("atackFrequency": 1)", "atackFrequency: Gun has no field 'atackFrequency'"},
    {R"("enabled": "yes")", "enabled: expected a bool, got a text"},
};

// Some limits the table relies on: 1e39 is above the largest float, about 3.4e38; 3000000000 is
// above the int maximum of 2147483647. Ranges include their ends, as delays of [1, 0, 60]
// complains only about the 0. Curve keys need rising times, so a second key at 0 is refused even
// though it is not earlier. For lists, the index in the message is that of the bad entry, counted
// from 0.
TEST_F(SceneErrors, EachBadFieldStopsTheLoadWithItsPlace) {
  for (const Case& c : FIELD_CASES) {
    // The neighbours are there for the path cases. "/Spare" exists but has no Gun, which the
    // partner field needs. The two Twins make "/Twin" ambiguous, and the second stands after the
    // Gunner, so objects later in the file count as well. The Gunner is a top object, so "../.."
    // climbs one step too far. It is third in the list, hence objects[2] below.
    const std::string text = std::string(R"({"objects": [{"name": "Spare"}, {"name": "Twin"},
        {"name": "Gunner", "components": [{"type": "Gun", )") +
                             c.component + R"(}]}, {"name": "Twin"}]})";
    const engine::DataReport report = Build(text);
    const std::string expected =
        std::string("data/scenes/MainScene.json: objects[2].components[0].") + c.message;
    // Equality with the whole message also proves that one bad field gives one problem, with no
    // others following from it.
    EXPECT_EQ(report.Message(), expected) << c.component;
    // The bad field sits on the third object, yet the first two are not made either: the file is
    // refused as a whole.
    EXPECT_EQ(world.EntityCount(), 0u) << c.component;
  }
  EXPECT_EQ(world.ComponentCount(), 0u);
}

// Problems with objects themselves, and with the file as a whole.
const std::pair<const char*, const char*> OBJECT_CASES[] = {
    {R"({"objects": [{"name": "A", "tag": "Boss"}]})", "objects[0].tag: unknown tag 'Boss'"},
    {R"({"objects": [{"name": "A", "layer": "Sky"}]})", "objects[0].layer: unknown layer 'Sky'"},
    {R"({"objects": [{"name": "A", "layer": 3}]})",
     "objects[0].layer: expected a layer name, got an int"},
    {R"({"objects": [{"name": "A", "active": "no"}]})",
     "objects[0].active: expected a bool, got a text"},
    {R"({"objects": [{"tag": "Player"}]})", "objects[0].name: missing"},
    {R"({"objects": [{"name": ""}]})", "objects[0].name: expected a non-empty text, got a text"},
    {R"({"objects": [{"name": "A", "colour": 1}]})",
     "objects[0].colour: unknown key (expected name, tag, layer, active, transform, components, "
     "children)"},
    {R"({"objects": [{"name": "A", "transform": {"position": [0, 0]}}]})",
     "objects[0].transform.position: expected a position [x, y, z], got a list"},
    {R"({"objects": [{"name": "A", "transform": {"scale": "big"}}]})",
     "objects[0].transform.scale: expected a scale [x, y, z] or one number, got a text"},
    {R"({"objects": [{"name": "A", "transform": {"spin": 1}}]})",
     "objects[0].transform.spin: unknown key (expected position, rotation, scale)"},
    {R"({"objects": [{"name": "A", "components": [{"type": "Laser"}]}]})",
     "objects[0].components[0].type: unknown component 'Laser'"},
    {R"({"objects": [{"name": "A", "components": [{"hp": 1}]}]})",
     "objects[0].components[0].type: missing"},
    {R"({"objects": [{"name": "A", "components": {"type": "Gun"}}]})",
     "objects[0].components: expected a list of components, got an object"},
    {R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [3]}]}]})",
     "objects[0].children[0].children[0]: expected an object {\"name\": ...}, got an int"},
    {R"({"objects": [{"name": "A"}], "lights": []})",
     "lights: unknown key (expected templates, objects)"},
    {R"({"things": []})",
     "things: unknown key (expected templates, objects)\ndata/scenes/MainScene.json: objects: "
     "missing"},
    {R"({"objects": {}})", "objects: expected a list of objects, got an object"},
    {R"([])", "expected an object {\"objects\": [...]}, got a list"},
    {"{\"objects\": [}",
     "not valid JSON: line 1, column 14: syntax error while parsing value - unexpected '}'; "
     "expected '[', '{', or a literal"},
    {R"({"objects": [{"name": "A"}, {"name": "B", "name": "C"}]})",
     "objects[1].name: written twice; give each key once"},
    {R"({"objects": [{"name": "A", "components": [{"type": "Gun", "steps": [[1], {"x": 1, "x": 2}]}]}]})",
     "objects[0].components[0].steps[1].x: written twice; give each key once"},
    {"",
     "not valid JSON: line 1, column 1: syntax error while parsing value - unexpected end of "
     "input; expected '[', '{', or a literal"},
};

// Places are counted in the text as written: in {"objects": [} the stray brace is the 14th
// character. A fault of the whole file, such as a list at the top, has no place, so its message
// follows the file name directly. Where a text has two problems, as with "things", each gets its
// own line starting with the file name; the loop adds the first prefix and the table spells out
// the second. A key written twice is reported instead of one value silently winning.
TEST_F(SceneErrors, BadObjectsAndFiles) {
  for (const auto& [text, message] : OBJECT_CASES) {
    EXPECT_EQ(Build(text).Message(), std::string("data/scenes/MainScene.json: ") + message) << text;
    EXPECT_EQ(world.EntityCount(), 0u) << text;
  }
}

TEST_F(SceneErrors, EveryProblemOfAFileIsListed) {
  // Holds five faults across two objects and three components, so loading has to carry on after
  // each to find the next.
  const engine::DataReport report = Build(R"({"objects": [
    {"name": "A", "tag": "Boss", "components": [{"type": "Gun", "count": "x", "muzzle": "/Z"}]},
    {"name": "B", "components": [{"type": "Laser"}, {"type": "Health", "hp": 1.5}]}
  ]})");
  // Problems come in the order of the file, except for paths to objects: the muzzle of objects[0]
  // is reported after everything in objects[1]. Paths are looked up once all objects have been
  // read, since they may point to a later one.
  const std::vector<std::string> expected{
      "data/scenes/MainScene.json: objects[0].tag: unknown tag 'Boss'",
      "data/scenes/MainScene.json: objects[0].components[0].count: expected an int, got a text",
      "data/scenes/MainScene.json: objects[1].components[0].type: unknown component 'Laser'",
      "data/scenes/MainScene.json: objects[1].components[1].hp: expected an int, got a float",
      "data/scenes/MainScene.json: objects[0].components[0].muzzle: no object at '/Z' (nothing "
      "named 'Z' at the top of the file)",
  };
  // Compares the lists entry by entry, so a missing, extra or moved problem fails the test.
  EXPECT_EQ(report.errors, expected);
  EXPECT_EQ(world.EntityCount(), 0u);
}

TEST_F(SceneErrors, DeepNestingIsRefused) {
  std::string text = R"({"objects": [)";
  // Seventy nested objects and the leaf make 71 levels, over the limit of 64. In JSON each object
  // adds itself and its list, so the depth is 2 + 70 × 2 + 1 = 143. That stays below the 160 at
  // which the text is refused unparsed, so it is the limit on objects that answers here.
  for (int i = 0; i < 70; ++i) {
    text += R"({"name": "n", "children": [)";
  }
  text += R"({"name": "leaf"})";
  // Closes the list and the object of each level, so the text is valid JSON and depth is its only
  // fault.
  for (int i = 0; i < 70; ++i) {
    text += "]}";
  }
  text += "]}";
  const engine::DataReport report = Build(text);
  // One error for the whole chain, although several levels lie beyond the limit. It also stops the
  // test before errors[0] is read from an empty list.
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("objects are nested more than 64 levels deep"),
            std::string::npos);
  EXPECT_EQ(world.EntityCount(), 0u);

  // Far deeper: refused before it is parsed, so it costs neither stack nor memory.
  text = "{\"objects\": [\n";
  // None of these levels is closed, so a parser would call the text invalid JSON. That the message
  // speaks of depth shows the check comes before parsing.
  for (int i = 0; i < 200000; ++i) {
    text += R"({"name": "n", "children": [)";
  }
  EXPECT_EQ(Build(text).Message(),
            "data/scenes/MainScene.json: line 2: lists and objects are nested more than 160 "
            "levels deep");
}

}  // namespace
