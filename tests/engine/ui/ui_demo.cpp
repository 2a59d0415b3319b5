// A demo screen over a small 3D scene: Korean labels, a button, a slider, a toggle, a scroll
// list, a radial cooldown overlay and a health bar on a world-space canvas. Runs like the
// game (window or headless, with a script that may `click` controls); with --check PNG it
// then verifies the screenshot, and with --expect-click it fails unless the button was
// clicked.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/loop/desktop_loop.h"
#include "app/loop/run_options.h"
#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/column_layout.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_draw_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_script_commands.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/demo_picture.h"

namespace demo {

using namespace engine;

const Color WHITE{1, 1, 1, 1};
const Color INK{0.08f, 0.08f, 0.12f, 1};
const Color PANEL{0.1f, 0.1f, 0.16f, 0.88f};
// The cylinder is 1.2 high and centred at 0.6, so it stands on the ground at height 0.
const glm::vec3 TURRET{-1.2f, 0.6f, 3.2f};
// Shared by BuildHealthBar and Check, so the sampled points move along with the bar. It has to
// stay below TURRET, since constants in one file initialise in the order they are written.
const glm::vec3 HEALTH_BAR = TURRET + glm::vec3(0, 1.1f, 0);

Entity* Element(World& world, const std::string& name, Entity* parent, const RectLayout& layout) {
  Entity* e = world.CreateEntity(name, parent);
  e->AddComponent<UiRect>()->SetLayout(layout);
  return e;
}

// A rectangle of size `size` whose centre sits `at` from the anchor point `anchor`.
RectLayout At(glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
  // With both anchors on one point the parent's size adds nothing, so sizeDelta is the size
  // itself.
  RectLayout l;
  l.anchorMin = l.anchorMax = anchor;
  l.anchoredPosition = at;
  l.sizeDelta = size;
  return l;
}

Image* AddImage(Entity* e, Color color, ImageShape shape = ImageShape::Rectangle) {
  auto* image = e->AddComponent<Image>();
  image->color = color;
  image->shape = shape;
  return image;
}

Text* AddLabel(World& world, const std::string& name, Entity* parent, const std::string& text,
               int size, Color color) {
  // The text gets a child entity stretched over its parent, so label->Rect() covers the whole
  // banner or button. CheckText relies on that when it measures the share of ink.
  Entity* e = Element(world, name, parent, RectLayout::Stretch());
  auto* label = e->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  return label;
}

Material* Look(Entity* looks, Color color) {
  Material* m = looks->AddComponent<Material>();
  m->color = color;
  return m;
}

void Prop(World& world, const char* name, MeshShape shape, glm::vec3 size, Material* m,
          glm::vec3 at) {
  Entity* e = world.CreateEntity(name);
  e->GetTransform().SetPosition(at);
  auto* r = e->AddComponent<MeshRenderer>();
  r->shape = shape;
  r->size = size;
  r->SetMaterial(m);
}

// Carries what the build functions create over to Check. The pointers refer to components in the
// world, so they are usable only while that world lives, and they stay null until BuildHealthBar
// and BuildScreen have run.
struct Demo {
  Text* warning = nullptr;
  Text* moveLabel = nullptr;
  Image* cooldown = nullptr;
  Image* barFill = nullptr;
  int clicks = 0;
};

// Must run before FitCamera and Check, which both use the primary camera without testing for null.
void BuildScene(World& world) {
  Entity* camera = world.CreateEntity("Main Camera");
  camera->SetTag("PrimaryCamera");
  camera->GetTransform().SetPosition({0, 9, -6.5f});
  // Tilts the view down from +z by 55 degrees. From height 9 the centre ray meets the ground 9 /
  // tan(55°), about 6.3, further along, near z = -0.2, which lies on the ground plane reaching
  // from -4.5 to 7.5.
  camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0)));
  camera->AddComponent<Camera>()->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  Entity* sun = world.CreateEntity("Sun");
  sun->GetTransform().SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
  sun->AddComponent<Light>();
  Entity* looks = world.CreateEntity("Looks");
  Prop(world, "Ground", MeshShape::Plane, {9, 0, 12}, Look(looks, {0.45f, 0.72f, 0.36f, 1}),
       {0, 0, 1.5f});
  Prop(world, "Turret", MeshShape::Cylinder, {1, 1.2f, 1}, Look(looks, {0.9f, 0.3f, 0.2f, 1}),
       TURRET);
  Prop(world, "Enemy", MeshShape::Sphere, {0.9f, 0.9f, 0.9f}, Look(looks, {0.4f, 0.3f, 0.9f, 1}),
       {2, 0.45f, 3});
}

void BuildHealthBar(World& world, Demo& d) {
  Entity* canvasEntity = world.CreateEntity("Turret health");
  canvasEntity->GetTransform().SetPosition(HEALTH_BAR);
  canvasEntity->AddComponent<UiRect>()->sizeDelta = {200, 34};
  auto* canvas = canvasEntity->AddComponent<Canvas>();
  canvas->mode = CanvasMode::WorldSpace;
  // Turns canvas units into world units: 200 x 34 becomes a bar 2 wide and 0.34 high. Check
  // computes its sample points from that width, so the two must change together.
  canvas->worldUnitsPerUnit = 0.01f;
  // Back is created ahead of Fill; the check expects Fill to show over it and Back to show past
  // the end of the fill.
  AddImage(Element(world, "Back", canvasEntity, RectLayout::Stretch()), {0.25f, 0.05f, 0.05f, 1});
  d.barFill =
      AddImage(Element(world, "Fill", canvasEntity, RectLayout::Stretch(4)), {0.3f, 0.9f, 0.3f, 1});
  d.barFill->fillMethod = FillMethod::Horizontal;
  // The inset of 4 leaves 192 units, of which 70 % is about 134. The green therefore runs from
  // 0.96 left of the centre to about 0.38 right of it.
  d.barFill->SetFillAmount(0.7f);
}

void BuildScreen(World& world, Demo& d) {
  Entity* root = world.CreateEntity("Canvas");
  root->AddComponent<UiRect>();
  root->AddComponent<Canvas>();

  // Both anchors lie on the top edge, so the banner keeps 60 units free at each side whatever the
  // canvas width, and spans from 120 to 300 below the top.
  Entity* banner = Element(world, "Warning", root,
                           RectLayout::FromOffsets({0, 1}, {1, 1}, {60, -300}, {-60, -120}));
  AddImage(banner, PANEL, ImageShape::RoundedRectangle)->cornerRadius = 30;
  d.warning = AddLabel(world, "WarningText", banner, "골드가 부족합니다", 72, WHITE);

  Entity* move = Element(world, "MoveButton", root, At({0.5f, 0}, {0, 200}, {620, 170}));
  AddImage(move, {1.0f, 0.72f, 0.2f, 1}, ImageShape::RoundedRectangle)->cornerRadius = 40;
  auto* button = move->AddComponent<Button>();
  // The handler holds a reference to d, so d has to outlive the run loop. The count is read in
  // main once the loop has ended.
  button->clicked.Connect([&d] {
    ++d.clicks;
    std::printf("ui_demo: MoveButton clicked\n");
  });
  d.moveLabel = AddLabel(world, "MoveLabel", move, "포탑 이동", 72, INK);

  Entity* slider = Element(world, "Volume", root, At({0.5f, 0}, {0, 470}, {800, 44}));
  AddImage(slider, {0.2f, 0.2f, 0.25f, 1}, ImageShape::RoundedRectangle)->cornerRadius = 22;
  Entity* fill = Element(world, "Fill", slider, RectLayout::Stretch());
  AddImage(fill, {0.3f, 0.8f, 1.0f, 1}, ImageShape::RoundedRectangle)->cornerRadius = 22;
  // Anchored to the middle of the track's left end. At 80 units it is taller than the 44 of the
  // track, so it stands out above and below.
  Entity* handle = Element(world, "Handle", slider, At({0, 0.5f}, {0, 0}, {80, 80}));
  AddImage(handle, WHITE, ImageShape::Circle);
  auto* s = slider->AddComponent<Slider>();
  s->fillRect = Ref<UiRect>(fill->GetComponent<UiRect>());
  s->handleRect = Ref<UiRect>(handle->GetComponent<UiRect>());
  s->SetValue(0.65f);

  Entity* toggle = Element(world, "Sound", root, At({0.5f, 0}, {-320, 620}, {100, 100}));
  AddImage(toggle, WHITE, ImageShape::RoundedRectangle)->cornerRadius = 18;
  Entity* check = Element(world, "Check", toggle, RectLayout::Stretch(18));
  auto* mark = AddImage(check, {0.2f, 0.7f, 0.3f, 1}, ImageShape::RoundedRectangle);
  auto* t = toggle->AddComponent<Toggle>();
  t->checkmark = Ref<Visual>(mark);
  t->SetIsOn(true);
  // The toggle ends 270 left of the centre line and this box starts 260 left of it, which leaves a
  // gap of 10 between them.
  Entity* soundLabel = Element(world, "SoundLabel", root, At({0.5f, 0}, {-60, 620}, {400, 100}));
  AddLabel(world, "SoundText", soundLabel, "효과음 켜기", 56, INK)->horizontalAlignment =
      HorizontalAlign::Left;

  Entity* view = Element(world, "List", root, At({0, 0.5f}, {340, 60}, {560, 560}));
  AddImage(view, PANEL, ImageShape::RoundedRectangle)->cornerRadius = 24;
  // Hangs from the top edge of the view at full width. The height of 100 is a starting value, as
  // fitContentHeight is switched on below.
  Entity* content = Element(world, "Content", view,
                            RectLayout::FromOffsets({0, 1}, {1, 1}, {0, -100}, {0, 0}, {0.5f, 1}));
  auto* column = content->AddComponent<ColumnLayout>();
  column->paddingLeft = column->paddingRight = column->paddingTop = 16;
  column->spacing = 12;
  column->fitContentHeight = true;
  // Eight rows of 110, seven gaps of 12 and the 16 on top need 980 units, well over the 560 of the
  // view, so the list has something to scroll.
  for (int i = 1; i <= 8; ++i) {
    // A row states just its height; place and width are left at zero for the column.
    Entity* row = Element(world, "Row" + std::to_string(i), content, At({0, 1}, {0, 0}, {0, 110}));
    AddImage(row, {0.3f, 0.34f, 0.45f, 1}, ImageShape::RoundedRectangle)->cornerRadius = 16;
    AddLabel(world, "RowText", row, "포탑 " + std::to_string(i) + "번", 52, WHITE);
  }
  view->AddComponent<ScrollView>()->content = Ref<UiRect>(content->GetComponent<UiRect>());

  Entity* skill = Element(world, "Skill", root, At({1, 0.5f}, {-230, 60}, {260, 260}));
  AddImage(skill, {0.2f, 0.45f, 0.95f, 1}, ImageShape::Circle);
  // The inset of 50 keeps the star away from the rim, where Check reads the blue of the circle
  // beneath.
  AddImage(Element(world, "Icon", skill, RectLayout::Stretch(50)), {1, 0.85f, 0.2f, 1},
           ImageShape::Star);
  // Black at 0.7 opacity leaves about 30 % of the colour below, enough for Check to tell the
  // covered side from the open one.
  d.cooldown = AddImage(Element(world, "Cooldown", skill, RectLayout::Stretch()), {0, 0, 0, 0.7f},
                        ImageShape::Circle);
  d.cooldown->fillMethod = FillMethod::Radial;
  d.cooldown->SetFillAmount(0.6f);
}

// The camera keeps the reference shape on any window: bars at the sides or above and below.
void FitCamera(World& world) {
  const glm::vec2 screen(GetInput(world).ScreenSize());
  const Rect area = FitAspect(screen, UI_REFERENCE_RESOLUTION.x / UI_REFERENCE_RESOLUTION.y);
  // The viewport is given as fractions of the window: an area starting at 400 and 800 wide in a
  // window of 1600 becomes 0.25 and 0.5.
  Camera::Primary(world)->SetViewport(
      {area.x / screen.x, area.y / screen.y, area.width / screen.x, area.height / screen.y});
}

// Adds up the differences of the three channels and accepts a sum below 90, which lets slightly
// blended edges count. Against white, a grey of 230 differs by 75 and matches, while one of 220
// differs by 105 and does not.
int Near(glm::ivec3 a, const Color& c) {
  const glm::ivec3 b(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                     static_cast<int>(c.b * 255));
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 90;
}

// Ink of `color` inside the label's rectangle: enough of it, not a filled block, and in
// several separate strokes across the line (one per syllable, give or take).
bool CheckText(const Picture& pic, const Text& label, const char* name) {
  // The rectangle is used directly as picture coordinates, so the screenshot must have the size
  // the UI was laid out in.
  const Rect r = label.Rect()->ScreenRect();
  int ink = 0, total = 0, runs = 0;
  bool inRun = false;
  // Goes column by column, because strokes are told apart by the empty columns between them.
  for (int x = static_cast<int>(r.x); x < static_cast<int>(r.Max().x); ++x) {
    bool column = false;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Max().y); ++y) {
      ++total;
      if (Near(pic.At(x, y), label.color)) {
        ++ink;
        column = true;
      }
    }
    // Counts a stroke where ink begins after an empty column: ink, ink, empty, ink makes two.
    if (column && !inRun) {
      ++runs;
    }
    inRun = column;
  }
  // A rectangle without pixels gives a share of 0 and so fails, instead of dividing by zero.
  const float share = total ? static_cast<float>(ink) / static_cast<float>(total) : 0.0f;
  std::printf("check: %s at (%.0f, %.0f, %.0f x %.0f): %.1f%% ink in %d strokes\n", name, r.x, r.y,
              r.width, r.height, share * 100, runs);
  // A missing label has no ink, and a plain block in the text colour has far too much of it in a
  // single stroke. Real text lies between the two limits and has gaps.
  const bool ok = share > 0.01f && share < 0.5f && runs >= 3;
  if (!ok) {
    std::fprintf(stderr, "check: %s does not show as text\n", name);
  }
  return ok;
}

// Compares the saved picture with the state the world ended in, so it has to follow the run. An
// unreadable picture ends it at once; otherwise the failures add up, so that one run reports each
// mismatch, and the result is cut down to 0 or 1.
int Check(World& world, const Demo& d, const std::string& path) {
  Picture pic;
  if (!pic.Load(path)) {
    return 1;
  }
  int failures = CheckNotBlank(pic);
  failures += !CheckText(pic, *d.warning, "warning label");
  failures += !CheckText(pic, *d.moveLabel, "button label");

  // The cooldown darkens 60 % of the circle clockwise from the top: the right side is dark,
  // the left side shows the icon's blue.
  const Rect skill = d.cooldown->Rect()->ScreenRect();
  // 60 % of a turn is 216 degrees, which passes the right side at 90 but stops short of the left
  // side at 270. Both points lie a tenth of the width inside the rim, 26 of 260 units, and so
  // clear of the star.
  const glm::ivec3 right = pic.At(static_cast<int>(skill.Max().x - skill.width * 0.1f),
                                  static_cast<int>(skill.Center().y));
  const glm::ivec3 left =
      pic.At(static_cast<int>(skill.x + skill.width * 0.1f), static_cast<int>(skill.Center().y));
  std::printf("check: cooldown right (%d %d %d) left (%d %d %d)\n", right.x, right.y, right.z,
              left.x, left.y, left.z);
  // Compares the two sides with each other instead of with fixed colours. Uncovered, the blue is
  // about 242, so its half is 121, while the covered side should be near 72.
  if (!(right.z < left.z / 2)) {
    std::fprintf(stderr, "check: the radial cooldown does not show\n");
    ++failures;
  }

  // The game area is pillarboxed on a wide window; the UI stays inside it.
  const Rect area = world.GetSystem<UiSystem>()->GameArea();
  // Without a bar at the side there is nothing to test, and one narrower than 2 pixels is too thin
  // to sample reliably in its middle.
  if (area.x >= 2) {
    const glm::ivec3 bar = pic.At(static_cast<int>(area.x / 2), pic.h / 2);
    std::printf("check: bar (%d %d %d), game area from x = %.0f\n", bar.x, bar.y, bar.z, area.x);
    if (bar.x + bar.y + bar.z > 30) {
      std::fprintf(stderr, "check: the bars beside the game area are not black\n");
      ++failures;
    }
  }

  // The health bar over the turret: green where it is filled, dark red past the fill.
  Camera* cam = Camera::Primary(world);
  // The bar is 2 units wide and 70 % full: filled 0.6 left of its centre, empty 0.8 right.
  const glm::vec3 barLeft = cam->WorldToScreenPoint(HEALTH_BAR - glm::vec3(0.6f, 0, 0));
  // The fill ends about 0.38 right of the centre and the background goes on to 1.0, so 0.8 lies
  // clearly in the empty part.
  const glm::vec3 barRight = cam->WorldToScreenPoint(HEALTH_BAR + glm::vec3(0.8f, 0, 0));
  const glm::ivec3 filled = pic.At(static_cast<int>(barLeft.x), static_cast<int>(barLeft.y));
  const glm::ivec3 empty = pic.At(static_cast<int>(barRight.x), static_cast<int>(barRight.y));
  std::printf("check: health bar filled (%d %d %d) empty (%d %d %d)\n", filled.x, filled.y,
              filled.z, empty.x, empty.y, empty.z);
  // The fill colour is about (76, 229, 76) and the background (63, 12, 12). The limits leave room
  // on both sides and also demand that red leads in the empty part, so sky or grass does not pass
  // for it.
  if (!(filled.y > 150 && filled.x < 150 && empty.x > empty.y && empty.y < 60)) {
    std::fprintf(stderr, "check: the world-space health bar does not show\n");
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace demo

// Exits with 2 for bad options, with the loop's own code if the run fails, and with 1 if the click
// count or the picture is wrong.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The two switches of this demo are taken from args before ParseDemoOptions looks at them.
  const std::string check = demo::TakeValue(args, "--check");
  const bool expectClick = demo::TakeFlag(args, "--expect-click");
  engine::RunOptions options;
  if (!demo::ParseDemoOptions("ui_demo", args, options)) {
    return 2;
  }
  engine::ScriptCommandTable commands;
  engine::RegisterUiScriptCommands(commands);
  // The options keep a pointer to the table, so the table has to live until RunToEnd returns.
  options.commands = &commands;
  options.title = "Scrapline UI demo";
  // The hook needs the primary camera, which exists by then because the scene is built before the
  // loop starts.
  options.beforeFirstFrame = demo::FitCamera;

  engine::World world;
  // Adds the UI systems that Check and the draw call report below fetch without a null test.
  engine::AddUi(world);
  demo::Demo d;
  demo::BuildScene(world);
  demo::BuildHealthBar(world, d);
  demo::BuildScreen(world, d);
  int code = app::RunToEnd(world, options);
  if (code != 0) {
    return code;
  }
  std::printf("ui_demo: the last UI pass took %d draw calls\n",
              world.GetSystem<engine::UiDrawSystem>()->LastDrawCalls());
  // Exactly one click passes, so a button that fires twice for one press is caught as well as one
  // that never fires.
  if (expectClick && d.clicks != 1) {
    std::fprintf(stderr, "ui_demo: the button was clicked %d times, expected once\n", d.clicks);
    return 1;
  }
  return check.empty() ? 0 : demo::Check(world, d, check);
}
