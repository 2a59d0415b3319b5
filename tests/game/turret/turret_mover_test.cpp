/*
 * Queues pointer events into the input system and checks how the drag mover and the tap pointer
 * react: where turrets end up, which keys are stored, and which range rings and buttons show.
 * Finger positions are ground points projected through the camera, so a test states its gesture in
 * world units. TurretFixture supplies the world, mover, store and physics, and SetUp adds the
 * pointer and a small main screen. Tapping and dragging are separate modes, so a drag test
 * switches to moving mode before its first event. Later tests cover the mode toggle and the search
 * for a random free place.
 */
#include <string>

#include "engine/input/input_system.h"
#include "engine/render/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/constant.h"
#include "game/core/screen_texts.h"
#include "game/metal/turret_metal_creator.h"
#include "game/skill/skill_manager.h"
#include "game/turret/move_turret_button_handler.h"
#include "game/turret/turret_mover.h"
#include "game/turret/turret_pointer.h"
#include "game/ui/main_ui_manager.h"
#include "turret_fixture.h"

namespace game {
namespace {

// The ground seen from above on a 540 x 960 screen, the mover and the pointer on the game
// manager's object, and a main screen holding only the remove-turret button.
class TurretMoverTest : public TurretFixture {
 protected:
  void SetUp() override {
    MakeCameraAndGround(20.0f);
    pointer = gameManager->GetEntity().AddComponent<TurretPointer>();
    // The pointer needs the mover to tell when moving mode is running, because taps must not
    // select anything then.
    pointer->turretMover = mover;
    // Hooks are held back while the screen is wired, so MainUIManager starts with
    // removeTurretButton already set.
    world.BeginDeferHooks();
    screen = world.CreateEntity("MainUI")->AddComponent<MainUIManager>();
    engine::Entity* remove = world.CreateEntity("RemoveTurretButton");
    remove->AddComponent<engine::Button>();
    // Starting hidden makes the button's appearance evidence of a selection.
    remove->SetActive(false);
    screen->removeTurretButton = remove->GetComponent<engine::Button>();
    world.EndDeferHooks();
    StepFrames(1);
  }
  // A turret with a flinch clip, so a flinch can be seen playing.
  Turret* MakeFlinchingTurret(const glm::vec3& at, int32_t id = 0) {
    Turret* t = MakeTurret(at);
    t->id = id;
    // The ring starts hidden as a child of the turret, so RangeShown turns true only after the
    // pointer or the mover has switched it on.
    engine::Entity* ring = world.CreateEntity("Range", &t->GetEntity());
    ring->SetActive(false);
    t->range = ring;
    auto* clip = t->GetEntity().AddComponent<engine::AnimationClip>();
    clip->parameter = "Flinch";
    // Shorter than the 0.5 s wait in the tap test, so by then a flinch has ended and a new one
    // could be told apart from the first.
    clip->duration = 0.2f;
    t->animator = t->GetEntity().AddComponent<engine::Animator>();
    return t;
  }
  bool Flinching(const Turret* t) const { return t->animator->IsPlaying("Flinch"); }
  bool RangeShown(const Turret* t) const { return t->range->IsSwitchedOn(); }

  // Projects a ground point to the pixel a finger would touch and drops the depth. It needs the
  // primary camera that SetUp creates, and the result holds only while that camera stays put.
  glm::vec2 ScreenOf(const glm::vec3& world_point) {
    const glm::vec3 p = engine::Camera::Primary(world)->WorldToScreenPoint(world_point);
    return {p.x, p.y};
  }
  // Queues one event and runs one frame, so Tap takes two frames and Drag three. Tests that need
  // several events in the same frame queue them directly instead.
  void Pointer(engine::PointerEventKind kind, glm::vec2 at) {
    engine::GetInput(world).Events().Queue({kind, at});
    StepFrames(1);
  }
  void Tap(glm::vec2 at) {
    Pointer(engine::PointerEventKind::Down, at);
    Pointer(engine::PointerEventKind::Up, at);
  }
  void Drag(glm::vec2 from, glm::vec2 to) {
    Pointer(engine::PointerEventKind::Down, from);
    Pointer(engine::PointerEventKind::Move, to);
    Pointer(engine::PointerEventKind::Up, to);
  }
  // Sets the two components directly to the state that MoveTurretButtonHandler::OnSwitch(true)
  // leaves them in, without needing the toggle or its UI.
  void MovingMode() {
    pointer->SetEnabled(false);
    mover->SetEnabled(true);
  }
  bool RemoveButtonShown() const { return screen->removeTurretButton->GetEntity().IsSwitchedOn(); }

  TurretPointer* pointer = nullptr;
  MainUIManager* screen = nullptr;
};

TEST_F(TurretMoverTest, DraggedTurretFollowsTheFingerAndItsPlaceIsStored) {
  // The id ends up as the suffix of the storage keys and isLegend selects their prefix, so this
  // turret must be stored under LegendTurretPosXData2 and not under TurretPosXData2.
  Turret* t = MakeFlinchingTurret(glm::vec3(0.0f), 2);
  t->isLegend = true;
  StepFrames(1);
  MovingMode();
  EXPECT_TRUE(RangeShown(t));  // every range shows while moving

  Drag(ScreenOf(glm::vec3(0.0f)), ScreenOf(glm::vec3(2.0f, 0.0f, 1.0f)));
  const glm::vec3 at = t->GetTransform().Position();
  // The offset is +0.3 in x and -0.9 in z: a finger at (2, 1) puts the turret at (2.3, 0.1), so it
  // does not sit right under the finger.
  EXPECT_NEAR(at.x, 2.3f, 1e-3f);  // the finger's ground point plus the offset
  EXPECT_NEAR(at.z, 0.1f, 1e-3f);
  EXPECT_EQ(store->GetFloat("LegendTurretPosXData2"), at.x);
  EXPECT_EQ(store->GetFloat("LegendTurretPosZData2"), at.z);
  EXPECT_FALSE(store->HasKey("TurretPosXData2"));
  // The release must clear movingTurret, or the next drag would carry this turret along wherever
  // it began.
  EXPECT_EQ(mover->movingTurret.Get(), nullptr);

  mover->SetEnabled(false);
  EXPECT_FALSE(RangeShown(t));
}

// On a long frame several pointer events arrive together: the last move with the release, or
// a whole quick tap.
TEST_F(TurretMoverTest, EventsThatArriveInOneFrameMoveAndDropAsWhenSpreadOut) {
  Turret* t = MakeFlinchingTurret(glm::vec3(0.0f), 1);
  StepFrames(1);
  MovingMode();
  engine::Pointer& events = engine::GetInput(world).Events();
  const glm::vec2 to = ScreenOf(glm::vec3(2.0f, 0.0f, 1.0f));
  Pointer(engine::PointerEventKind::Down, ScreenOf(glm::vec3(0.0f)));
  // The press had its own frame, but this move and the release share one. The move has to be
  // applied before the drop, or the turret would be stored at its old place.
  events.Queue({engine::PointerEventKind::Move, to});
  events.Queue({engine::PointerEventKind::Up, to});
  StepFrames(1);
  const glm::vec3 dropped = t->GetTransform().Position();
  EXPECT_NEAR(dropped.x, 2.3f, 1e-3f);  // where the finger left it, plus the offset
  EXPECT_NEAR(dropped.z, 0.1f, 1e-3f);
  EXPECT_EQ(store->GetFloat("TurretPosXData1"), dropped.x);
  EXPECT_EQ(mover->movingTurret.Get(), nullptr);

  // A quick tap on the turret puts it down where it stands and lets go of it: a later drag
  // from empty ground moves nothing.
  events.Queue({engine::PointerEventKind::Down, ScreenOf(dropped)});
  // No move comes between press and release, so the offset must not be applied. The position is
  // compared exactly, since even a tap that shifted the turret by 0.3 would be wrong.
  events.Queue({engine::PointerEventKind::Up, ScreenOf(dropped)});
  StepFrames(1);
  EXPECT_EQ(t->GetTransform().Position(), dropped);
  EXPECT_EQ(mover->movingTurret.Get(), nullptr);
  // Starts on bare ground, so the turret could only move here if the tap before had left it in
  // movingTurret.
  Drag(ScreenOf(glm::vec3(-4.0f, 0.0f, -3.0f)), ScreenOf(glm::vec3(-2.0f, 0.0f, -3.0f)));
  EXPECT_EQ(t->GetTransform().Position(), dropped);

  // A whole drag in one frame picks the turret up where the finger went down and drops it
  // where the finger lifted.
  const glm::vec2 far = ScreenOf(glm::vec3(-2.0f, 0.0f, 2.0f));
  events.Queue({engine::PointerEventKind::Down, ScreenOf(dropped)});
  events.Queue({engine::PointerEventKind::Move, ScreenOf(glm::vec3(0.0f, 0.0f, 2.0f))});
  // The last move decides the place: (-2, 2) plus the offset gives (-1.7, 1.1). Stopping at the
  // first move would give x = 0.3 instead.
  events.Queue({engine::PointerEventKind::Move, far});
  events.Queue({engine::PointerEventKind::Up, far});
  StepFrames(2);
  EXPECT_NEAR(t->GetTransform().Position().x, -1.7f, 1e-3f);
  EXPECT_NEAR(t->GetTransform().Position().z, 1.1f, 1e-3f);
  EXPECT_EQ(store->GetFloat("TurretPosZData1"), t->GetTransform().Position().z);
  EXPECT_EQ(mover->movingTurret.Get(), nullptr);
}

TEST_F(TurretMoverTest, DropOntoAnotherTurretGoesBackAndStoresThatPlaceAgain) {
  Turret* moved = MakeFlinchingTurret(glm::vec3(-3.0f, 0.0f, 0.0f), 0);
  MakeFlinchingTurret(glm::vec3(3.0f, 0.0f, 0.0f), 1);
  // A value no drop could produce. Finding -3 afterwards proves that the return to the start
  // writes the place again and does not just leave the store alone.
  store->SetFloat("TurretPosXData0", 99.0f);
  StepFrames(1);
  MovingMode();
  // The finger lands so that the offset puts the turret 0.5 from the other one.
  Drag(ScreenOf(glm::vec3(-3.0f, 0.0f, 0.0f)),
       ScreenOf(glm::vec3(3.2f, 0.0f, 0.9f) - TurretMover::DRAG_OFFSET));
  EXPECT_EQ(moved->GetTransform().Position(), glm::vec3(-3.0f, 0.0f, 0.0f));
  EXPECT_EQ(store->GetFloat("TurretPosXData0"), -3.0f);
  EXPECT_EQ(store->GetFloat("TurretPosZData0"), 0.0f);
}

TEST_F(TurretMoverTest, FingerOutsideTheDragAreaLeavesTheTurretAtItsLastValidPlace) {
  Turret* t = MakeFlinchingTurret(glm::vec3(0.0f));
  StepFrames(1);
  MovingMode();
  // On the 960 pixel high screen the area runs from y = 100 + 35.52 = 135.52 up to 960 - 100 - 240
  // = 620.
  const DragArea area = DragArea::Of(world);
  EXPECT_FLOAT_EQ(area.maxY, 960.0f - 100.0f - 240.0f);
  EXPECT_FLOAT_EQ(area.minY, 100.0f + 0.037f * 960.0f);
  const glm::vec2 valid = ScreenOf(glm::vec3(1.0f, 0.0f, 0.0f));
  Pointer(engine::PointerEventKind::Down, ScreenOf(glm::vec3(0.0f)));
  Pointer(engine::PointerEventKind::Move, valid);
  const glm::vec3 last = t->GetTransform().Position();
  // Tries y = 622 and y = 133.52, two pixels beyond either edge. The x stays at its valid value,
  // so the height alone is what gets the move refused.
  for (float y : {area.maxY + 2.0f, area.minY - 2.0f}) {
    Pointer(engine::PointerEventKind::Move, {valid.x, y});
    EXPECT_EQ(t->GetTransform().Position(), last) << y;
  }
  // Lifting the finger outside the area still counts as a drop: the turret stays at the last valid
  // place, x = 1.3, and that place is what gets stored.
  Pointer(engine::PointerEventKind::Up, {valid.x, area.maxY + 2.0f});
  EXPECT_EQ(t->GetTransform().Position(), last);
  EXPECT_EQ(store->GetFloat("TurretPosXData0"), last.x);
}

TEST_F(TurretMoverTest, DroppedMetalCreatorStoresItsPlaceByIndex) {
  // A stand-in creator: a creator component with an index and a collider on the turret layer.
  engine::Entity* e = world.CreateEntity("Creator");
  // The mover finds things to drag by their collider on the turret layer, so a creator can be
  // picked up without having a Turret component.
  e->SetLayer(TURRET_LAYER);
  e->AddComponent<TurretMetalCreator>()->index = 3;
  e->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  StepFrames(1);
  MovingMode();
  Drag(ScreenOf(glm::vec3(0.0f)), ScreenOf(glm::vec3(-2.0f, 0.0f, 2.0f)));
  const glm::vec3 at = e->GetTransform().Position();
  EXPECT_NEAR(at.x, -1.7f, 1e-3f);
  EXPECT_EQ(store->GetFloat("MetalCreatorPosXData3"), at.x);
  EXPECT_EQ(store->GetFloat("MetalCreatorPosZData3"), at.z);
  // A creator has its own keys built from its index, so dropping it must not overwrite the place
  // of the turret with id 0.
  EXPECT_FALSE(store->HasKey("TurretPosXData0"));
}

TEST_F(TurretMoverTest, TapSelectsFlinchesOnceAndEmptyGroundDeselects) {
  Turret* a = MakeFlinchingTurret(glm::vec3(-3.0f, 0.0f, 0.0f));
  Turret* b = MakeFlinchingTurret(glm::vec3(3.0f, 0.0f, 0.0f));
  StepFrames(1);

  Tap(ScreenOf(a->GetTransform().Position()));
  EXPECT_EQ(pointer->PointedTurret(), a);
  EXPECT_TRUE(Flinching(a));
  EXPECT_TRUE(RangeShown(a));
  EXPECT_TRUE(RemoveButtonShown());

  // Lets the 0.2 s flinch run out, so a flinch seen after the second tap could only be a new one.
  StepSeconds(0.5f);
  Tap(ScreenOf(a->GetTransform().Position()));
  EXPECT_FALSE(Flinching(a));  // the selected turret does not flinch again
  EXPECT_EQ(pointer->PointedTurret(), a);

  Tap(ScreenOf(b->GetTransform().Position()));
  EXPECT_EQ(pointer->PointedTurret(), b);
  // Selecting another turret must hide the old ring first, so that no more than one range shows
  // outside moving mode.
  EXPECT_FALSE(RangeShown(a));
  EXPECT_TRUE(RangeShown(b));

  Tap(ScreenOf(glm::vec3(0.0f, 0.0f, 3.0f)));
  EXPECT_EQ(pointer->PointedTurret(), nullptr);
  EXPECT_FALSE(RangeShown(b));
  EXPECT_FALSE(RemoveButtonShown());
}

TEST_F(TurretMoverTest, TapsOnControlsWhileHoldingASkillOrWhileMovingChangeNothing) {
  Turret* a = MakeFlinchingTurret(glm::vec3(-3.0f, 0.0f, 0.0f));
  Turret* b = MakeFlinchingTurret(glm::vec3(3.0f, 0.0f, 0.0f));
  StepFrames(1);
  Tap(ScreenOf(a->GetTransform().Position()));
  // An ASSERT, because the checks below compare against this selection and mean nothing without
  // it.
  ASSERT_EQ(pointer->PointedTurret(), a);

  auto* skills = gameManager->GetEntity().AddComponent<SkillManager>();
  skills->isHolding = true;
  // Two taps per condition: one on another turret, which would change the selection, and one on
  // bare ground, which would clear it.
  Tap(ScreenOf(b->GetTransform().Position()));
  Tap(ScreenOf(glm::vec3(0.0f, 0.0f, 3.0f)));
  EXPECT_EQ(pointer->PointedTurret(), a);
  skills->isHolding = false;

  // A control over the whole picture: taps on it neither select nor deselect.
  world.AddSystem<engine::UiSystem>();
  world.BeginDeferHooks();
  engine::Entity* canvas = world.CreateEntity("Canvas");
  canvas->AddComponent<engine::UiRect>();
  canvas->AddComponent<engine::Canvas>();
  engine::Entity* cover = world.CreateEntity("Cover", canvas);
  auto* rect = cover->AddComponent<engine::UiRect>();
  // Anchors from 0 to 1 with no extra size stretch the cover over the whole canvas, so both taps
  // land on it wherever the turrets are.
  rect->anchorMin = glm::vec2(0.0f);
  rect->anchorMax = glm::vec2(1.0f);
  rect->sizeDelta = glm::vec2(0.0f);
  cover->AddComponent<engine::Image>();
  world.EndDeferHooks();
  Tap(ScreenOf(b->GetTransform().Position()));
  Tap(ScreenOf(glm::vec3(0.0f, 0.0f, 3.0f)));
  EXPECT_EQ(pointer->PointedTurret(), a);
  // The cover has to go before the next step, or it would swallow the tap and hide whether moving
  // mode does.
  cover->SetActive(false);

  // Moving mode: the pointer is off (and would ignore taps while the mover runs).
  mover->SetEnabled(true);
  Tap(ScreenOf(glm::vec3(0.0f, 0.0f, 3.0f)));
  EXPECT_EQ(pointer->PointedTurret(), a);
}

TEST_F(TurretMoverTest, MoveToggleSwitchesModesAndLabels) {
  // The handler's toggle and text are not assigned here, it looks them up itself. Hooks therefore
  // wait until the caption and both colour images exist.
  world.BeginDeferHooks();
  engine::Entity* e = world.CreateEntity("MoveTurretToggle");
  auto* image = e->AddComponent<engine::Image>();
  e->AddComponent<engine::Toggle>();
  auto* handler = e->AddComponent<MoveTurretButtonHandler>();
  UseGameTexts(*handler);
  world.CreateEntity("Caption", e)->AddComponent<engine::Text>();
  auto* on = world.CreateEntity("On", e)->AddComponent<engine::Image>();
  on->color = engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
  auto* off = world.CreateEntity("Off", e)->AddComponent<engine::Image>();
  off->color = engine::Color{0.0f, 0.0f, 1.0f, 1.0f};
  handler->onSprite = on;
  handler->offSprite = off;
  world.EndDeferHooks();
  // Switched on by hand, since nothing is selected. Otherwise the check that moving mode hides it
  // would pass without any work being done.
  screen->removeTurretButton->GetEntity().SetActive(true);

  handler->toggle->SetIsOn(true);
  handler->OnSwitch(true);
  EXPECT_TRUE(mover->IsEnabled());
  EXPECT_FALSE(pointer->IsEnabled());
  // The label reads "confirm move" while moving and "move turret" otherwise. The toggle's own
  // image takes its colour from onSprite or offSprite to match.
  EXPECT_EQ(handler->text->text, "이동 확정");
  EXPECT_EQ(image->color, on->color);
  EXPECT_FALSE(RemoveButtonShown());

  handler->OnSwitch(false);
  EXPECT_FALSE(mover->IsEnabled());
  EXPECT_TRUE(pointer->IsEnabled());
  EXPECT_EQ(handler->text->text, "포탑 이동");
  EXPECT_EQ(image->color, off->color);
}

TEST_F(TurretMoverTest, RandomPlacesKeepClearAndAFullFieldGivesNone) {
  for (int i = 0; i < 20; ++i) {
    // Fills a grid of 5 by 4 turrets, 3 units apart, with x from -6 to 6 and z from -4.5 to 4.5.
    // The middle of a cell is about 2.1 from its corners, which leaves room for the clearance of 1
    // around colliders of this size.
    MakeTurret(glm::vec3(static_cast<float>(i % 5) * 3.0f - 6.0f, 0.0f,
                         static_cast<float>(i / 5) * 3.0f - 4.5f));
  }
  StepFrames(1);
  // The place is random, so one draw proves little. Each of the 50 is checked against the physics
  // world and not against the mover's own idea of free.
  for (int i = 0; i < 50; ++i) {
    const auto place = mover->GetRandomEmptyPos();
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->y, 0.0f);
    EXPECT_TRUE(physics->QuerySphere(*place, 1.0f, gameManager->turretLayer).empty());
  }
  // One wide collider over the whole ground: every ray finds a turret within reach.
  world.BeginDeferHooks();
  engine::Entity* wall = world.CreateEntity("Wall");
  wall->SetLayer(TURRET_LAYER);
  wall->AddComponent<engine::BoxCollider>()->size = glm::vec3(40.0f, 1.0f, 40.0f);
  world.EndDeferHooks();
  StepFrames(1);
  // With no free place the search has to end and return an empty result, which callers must check
  // before using the position.
  EXPECT_FALSE(mover->GetRandomEmptyPos().has_value());
}

}  // namespace
}  // namespace game
