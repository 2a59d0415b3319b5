/*
 * Checks the script commands that find UI controls and objects by name: click, shown, expect-text,
 * pointing, locate and locateobject. The fixture is itself the script's context: pointer events a
 * command queues go to the world's input, and failures are collected in a list. Each frame
 * advances the script first and steps the world after it, so an event queued by a command is
 * handled in that same frame. The tests then look at the buttons' recorded clicks, the failure
 * texts or the captured log lines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/input/script.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_script_commands.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_script_commands.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Plays a script against a headless world the way the run loop does: the script's frame,
// then the world's.
class ClickCommandTest : public ::testing::Test, public ScriptContext {
 protected:
  ClickCommandTest() {
    AddUi(world);  // a 540 × 960 screen, no camera: the canvas spans it at half scale
    canvas = world.CreateEntity("Canvas");
    canvas->AddComponent<UiRect>();
    canvas->AddComponent<Canvas>();
    RegisterUiScriptCommands(commands);
  }

  // The same length as the world steps below, so script and world agree on the time.
  float FrameSeconds() const override { return 1.0f / 60.0f; }
  void QueuePointer(const PointerEvent& e) override { GetInput(world).Events().Queue(e); }
  void RequestScreenshot(const std::string&) override {}
  void RequestQuit() override {}
  World* GetWorld() override { return &world; }
  void Fail(const std::string& message) override { failures.push_back(message); }

  /// A button at canvas rectangle (x, y, w, h), counting its clicks.
  Button* AddButton(const std::string& name, float x, float y, float w, float h,
                    Entity* parent = nullptr) {
    Entity* e = world.CreateEntity(name, parent ? parent : canvas);
    // With both anchors at {0, 0} the offsets are the corners of the rectangle: x 100 and w 300
    // reach from 100 to 400.
    e->AddComponent<UiRect>()->SetLayout(
        RectLayout::FromOffsets({0, 0}, {0, 0}, {x, y}, {x + w, y + h}));
    e->AddComponent<Image>();
    auto* button = e->AddComponent<Button>();
    // Stores the name alone, so `clicks` tells which names were clicked and in what order.
    button->clicked.Connect([this, name] { clicks.push_back(name); });
    return button;
  }

  void Load(const std::string& text) {
    std::string error;
    script = Script::Parse(text, "ui.txt", commands, error);
    ASSERT_TRUE(script) << error;
  }
  /// Plays frames until the script ends or fails (at most `limit`); returns the count.
  int Play(int limit = 20) {
    int frames = 0;
    // A failure left in the list stops the loop before its first frame, so a test that plays on
    // after a failure has to clear the list first. The limit ends a script that would not finish
    // by itself.
    while (frames < limit && !script->Finished() && failures.empty()) {
      script->Advance(*this);
      world.Step(1.0f / 60.0f);
      ++frames;
    }
    return frames;
  }

  World world;
  Entity* canvas = nullptr;
  ScriptCommandTable commands;
  std::optional<Script> script;
  std::vector<std::string> failures;
  std::vector<std::string> clicks;
};

TEST_F(ClickCommandTest, PressesOnOneFrameAndReleasesOnTheNext) {
  Button* ok = AddButton("OK", 100, 100, 300, 120);
  Load("click OK\n");
  script->Advance(*this);
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(ok->IsPressed()) << "the press frame";
  EXPECT_TRUE(clicks.empty());
  // The click takes a second frame: the press and the release go to separate world steps, and the
  // button counts the click on the release.
  script->Advance(*this);
  world.Step(1.0f / 60.0f);
  EXPECT_FALSE(ok->IsPressed());
  EXPECT_EQ(clicks, std::vector<std::string>{"OK"}) << "the release frame";
  EXPECT_TRUE(script->Finished());
  EXPECT_TRUE(failures.empty());
}

TEST_F(ClickCommandTest, NamesWithSpacesAndPathsPickOneControl) {
  Entity* shop = world.CreateEntity("Shop", canvas);
  shop->AddComponent<UiRect>()->SetLayout(RectLayout::Stretch());
  // This panel is stretched over Shop as well, but it has only a rectangle and no image, and
  // Shop's buttons can still be pressed through it.
  Entity* settings = world.CreateEntity("Settings", canvas);
  settings->AddComponent<UiRect>()->SetLayout(RectLayout::Stretch());
  AddButton("Close", 0, 0, 200, 200, shop);
  AddButton("Close", 400, 0, 200, 200, settings);
  AddButton("Buy Gold", 0, 1000, 400, 200, shop);
  // The same name under two parents is told apart by a path, which may start at the parent or
  // further up at the canvas. The last line shows that the rest of the line, spaces included, is
  // one name.
  Load("click Settings/Close\nclick Canvas/Shop/Close\nclick Buy Gold\n");
  // Three clicks of two frames each, a press and a release.
  EXPECT_EQ(Play(), 6);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Close", "Close", "Buy Gold"}));
}

TEST_F(ClickCommandTest, StopsTheRunWithTheReason) {
  AddButton("Twin", 0, 0, 100, 100);
  AddButton("Twin", 200, 0, 100, 100);
  // From here on, each object gives the click a different reason to be refused. All are set up
  // once, since a refused click changes nothing for the next case.
  AddButton("Closed", 0, 400, 100, 100)->GetEntity().SetActive(false);
  AddButton("Greyed", 0, 600, 100, 100)->SetInteractable(false);
  Button* off = AddButton("Switched off", 0, 800, 100, 100);
  off->SetEnabled(false);
  Button* greyedParent = AddButton("Greyed 2", 0, 1000, 300, 100);
  // The label has no control of its own and lies inside a greyed button, so whether it can be
  // clicked depends on its parent.
  Entity* label = world.CreateEntity("Greyed label", &greyedParent->GetEntity());
  label->AddComponent<UiRect>()->SetLayout(RectLayout::Stretch());
  greyedParent->SetInteractable(false);
  Entity* hiddenPanel = world.CreateEntity("Popup", canvas);
  hiddenPanel->AddComponent<UiRect>()->SetLayout(RectLayout::Stretch());
  // The button itself stays active; it counts as hidden because the panel above it is.
  AddButton("Inside popup", 0, 1200, 100, 100, hiddenPanel);
  hiddenPanel->SetActive(false);
  world.CreateEntity("Not UI");

  // The last case asks for a Twin under Popup. Two objects have that name but neither is there, so
  // the answer is that none was found, not that there are two.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"click Nobody", "ui.txt:1: click 'Nobody': no object of that name"},
      {"click Twin", "ui.txt:1: click 'Twin': 2 objects named Twin"},
      {"click Closed", "ui.txt:1: click 'Closed': Closed is hidden"},
      {"click Inside popup", "ui.txt:1: click 'Inside popup': Inside popup is hidden"},
      {"click Greyed", "ui.txt:1: click 'Greyed': Greyed is not interactable"},
      {"click Switched off", "ui.txt:1: click 'Switched off': Switched off is not interactable"},
      {"click Greyed label", "ui.txt:1: click 'Greyed label': Greyed label is not interactable"},
      {"click Not UI", "ui.txt:1: click 'Not UI': Not UI is not a UI element"},
      {"click Popup/Twin", "ui.txt:1: click 'Popup/Twin': no object of that name"},
  };
  for (const auto& c : cases) {
    // Play runs no frame while an earlier failure is still listed.
    failures.clear();
    Load(c.line);
    Play();
    ASSERT_EQ(failures.size(), 1u) << c.line;
    // Only the start is compared, so a message may go on with more detail.
    EXPECT_EQ(failures[0].substr(0, std::string(c.message).size()), c.message);
  }
  EXPECT_TRUE(clicks.empty());
  // A click without a name is refused when the script is parsed, before any frame. emplace_back
  // returns the new string, which receives the parse error.
  EXPECT_FALSE(Script::Parse("click\n", "ui.txt", commands, failures.emplace_back()));
  EXPECT_EQ(failures.back(), "ui.txt:1: click needs NAME_OR_PATH");
}

TEST_F(ClickCommandTest, ShownChecksWhetherAnObjectIsInTheHierarchy) {
  Entity* popup = world.CreateEntity("Popup", canvas);
  world.CreateEntity("Mask", popup);
  world.CreateEntity("Mask", canvas);
  // Hides the Mask below it too, while the Mask directly under the canvas stays shown.
  popup->SetActive(false);
  struct Case {
    const char* line;
    const char* failure;  // empty: the step holds
  };
  for (const Case c : {Case{"shown Popup no", ""}, Case{"shown Canvas/Mask yes", ""},
                       Case{"shown Popup/Mask no", ""},
                       Case{"shown Popup yes", "ui.txt:1: shown Popup: it is hidden"},
                       Case{"shown Mask no", "ui.txt:1: shown Mask: 2 objects of that name"},
                       Case{"shown Gone no", "ui.txt:1: shown Gone: no object of that name"}}) {
    // Each case starts with an empty list, as Play would not run otherwise, and then expects
    // either no failure or exactly the one given.
    failures.clear();
    Load(c.line);
    Play();
    EXPECT_EQ(failures, std::string(c.failure).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.failure})
        << c.line;
  }
  // The last word must be yes or no; anything else already fails in parsing.
  EXPECT_FALSE(Script::Parse("shown Popup maybe\n", "ui.txt", commands, failures.emplace_back()));
  EXPECT_EQ(failures.back(), "ui.txt:1: shown needs NAME_OR_PATH yes|no");
}

TEST_F(ClickCommandTest, ACoveredControlIsNotClicked) {
  AddButton("Play", 0, 0, 400, 400);
  // Added after Play and as large as the whole canvas, so it lies on top of it.
  Button* cover = AddButton("Dialog", 0, 0, 1080, 1920);
  Load("click Play\n");
  // The command aims at Play but sends an ordinary press, which the UI gives to the topmost
  // control. Being covered is therefore no failure of the command.
  Play();
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(clicks, std::vector<std::string>{"Dialog"}) << "the press goes to what is on top";
  cover->GetEntity().SetActive(false);
  clicks.clear();
  Load("click Play\n");
  Play();
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(ClickCommandTest, AimsWithTheScreenOfTheComingFrame) {
  // The window was resized before the first frame: the click still lands on the button.
  GetInput(world).SetScreenSize({1080, 1920});
  // At the far end of the canvas, where an aim worked out from the old 540 × 960 screen would be
  // well off.
  AddButton("Corner", 980, 1820, 100, 100);
  Load("click Corner\n");
  Play();
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(clicks, std::vector<std::string>{"Corner"});
}

TEST_F(ClickCommandTest, ExpectTextChecksALabelByName) {
  Entity* label = world.CreateEntity("Count", canvas);
  label->AddComponent<Text>()->text = "2/5 turrets";
  // The name ends at the first space here, and the rest, "2/5 turrets", is the expected text.
  Load("expect-text Count 2/5 turrets\n");
  Play();
  EXPECT_TRUE(failures.empty());
  // A wrong text fails the step, and the message quotes what the label really reads.
  Load("expect-text Canvas/Count 3/5\n");
  Play();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("it reads \"2/5 turrets\""), std::string::npos) << failures[0];
}

TEST_F(ClickCommandTest, PointingChecksThatAPointerTipLiesOnAControl) {
  AddButton("Play", 100, 100, 200, 100);
  AddButton("Quit", 400, 100, 200, 100);
  Entity* arrow = world.CreateEntity("Arrow", canvas);
  auto* rect = arrow->AddComponent<UiRect>();
  // The arrow spans x 150 to 250 and y 60 to 160, so it starts below Play, which covers y 100 to
  // 200. What counts is the tip at its pivot, not the whole rectangle.
  rect->SetLayout(RectLayout::FromOffsets({0, 0}, {0, 0}, {150, 60}, {250, 160}));
  rect->pivot = {0.5f, 1.0f};  // the tip at the top centre: (200, 160), inside Play
  Load("pointing Arrow Play\n");
  Play();
  EXPECT_TRUE(failures.empty()) << failures.front();

  // Each run stops at its first failure: one case at a time.
  const std::pair<const char*, const char*> cases[] = {
      {"pointing Arrow Quit\n", "outside Quit"},
      {"pointing Arrow Nowhere\n", "one object with a rectangle"},
      {"pointing Arrow Play\n", "Arrow is hidden"},
  };
  for (const auto& [line, reason] : cases) {
    // The arrow stays hidden from here on, so this case has to be the last. The reason is made a
    // std::string because == on two char pointers would compare addresses and not the text.
    if (std::string(reason) == "Arrow is hidden") {
      arrow->SetActive(false);
    }
    failures.clear();
    Load(line);
    Play();
    ASSERT_EQ(failures.size(), 1u) << line;
    EXPECT_NE(failures[0].find(reason), std::string::npos) << failures[0];
  }
}

TEST_F(ClickCommandTest, LocateLogsWhereATapOnTheControlLands) {
  // A phone's 1080 × 1920 pixels: a driver outside the program taps where the line says.
  GetInput(world).SetScreenSize({1080, 1920});
  AddButton("Corner", 980, 1820, 100, 100);
  std::vector<std::string> lines;
  // The sink holds a reference to the local `lines`, so it is removed before the list goes out of
  // scope.
  SetLogSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  Load("locate Corner\nlocate Nobody\n");
  Play();
  SetLogSink({});
  // Only the control that was found writes a line; the unknown name ends up in `failures` instead.
  ASSERT_EQ(lines.size(), 1u);
  float x = 0, y = 0, w = 0, h = 0;
  // sscanf returns how many values it read, so 4 means that the position and the screen size were
  // both there in the expected form.
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "locate Corner at %f %f on %f %f", &x, &y, &w, &h), 4)
      << lines[0];
  EXPECT_EQ(w, 1080.0f);
  EXPECT_EQ(h, 1920.0f);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "ui.txt:2: locate 'Nobody': no object of that name");
  EXPECT_TRUE(clicks.empty()) << "locating presses nothing";

  // Plays the outside driver: a press and a release at the logged position, in two steps, must
  // click the button without any help from the script.
  GetInput(world).Events().Queue({PointerEventKind::Down, {x, y}});
  world.Step(1.0f / 60.0f);
  GetInput(world).Events().Queue({PointerEventKind::Up, {x, y}});
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(clicks, std::vector<std::string>{"Corner"});
}

// locateobject is a drawing command (it needs the main camera); it writes the line locate does.
TEST(LocateObjectCommand, LogsWhereTheObjectIsSeen) {
  World world;
  ScriptCommandTable table;
  RegisterRenderScriptCommands(table);
  // A context with just what this command needs: the world to search and a place for the failure.
  // The remaining calls do nothing.
  struct Context : ScriptContext {
    explicit Context(World& w) : world(w) {}
    float FrameSeconds() const override { return 0.02f; }
    void QueuePointer(const PointerEvent&) override {}
    void RequestScreenshot(const std::string&) override {}
    void RequestQuit() override {}
    World* GetWorld() override { return &world; }
    void Fail(const std::string& message) override { failure = message; }
    World& world;
    std::string failure;
  } context(world);
  Camera* camera = world.CreateEntity("Main")->AddComponent<Camera>();
  // The tag is what marks this camera as the main one.
  camera->GetEntity().SetTag("PrimaryCamera");
  // The origin lies 10 below and 10 ahead of the camera, and the camera is turned 45 degrees
  // downwards, so its view axis runs straight through the origin.
  camera->GetTransform().SetPosition({0, 10, -10});
  camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
  world.CreateEntity("Crate");  // at the origin: the middle of the screen
  GetInput(world).SetScreenSize({1080, 1920});
  std::vector<std::string> lines;
  SetLogSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  std::string error;
  std::optional<Script> script =
      Script::Parse("locateobject Crate\nlocateobject Ghost", "play.txt", table, error);
  ASSERT_TRUE(script) << error;
  // The loop does not watch for a failure, so the frame limit ends it if the script does not
  // finish.
  for (int frame = 0; frame < 3 && !script->Finished(); ++frame) {
    script->Advance(context);
  }
  SetLogSink({});
  // The middle of a 1080 × 1920 screen is 1080 / 2 = 540 and 1920 / 2 = 960.
  EXPECT_EQ(lines, std::vector<std::string>{"locate Crate at 540 960 on 1080 1920"});
  EXPECT_EQ(context.failure, "play.txt:2: locateobject: no active object named 'Ghost'");
}

}  // namespace
}  // namespace engine
