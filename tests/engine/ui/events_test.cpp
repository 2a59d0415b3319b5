/*
 * Sends pointer input through the UI and checks which element receives it and what the controls
 * then do. Tests place elements with the fixture's Element and drive them with Tap, a press and
 * release in one frame, or with Pointer, whose flags stand for pressed now, held and released now.
 * Controls report through two routes: listeners connected in code, and target and method lists
 * that end in a UiActionReceiver. Two small components here record what reaches them, and
 * ScrollTest adds a list of buttons to try dragging against clicking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/column_layout.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace engine {
namespace {

class Healer : public Component, public PointerDownHandler {
  SCRAPLINE_COMPONENT(Healer)
 public:
  int downs = 0;
  void OnPointerDown(const PointerEventData&) override { ++downs; }
};

// Accepts the actions Open and Volume and logs them. Other names return false and leave no trace
// in the log.
class MenuActions : public Component, public UiActionReceiver {
  SCRAPLINE_COMPONENT(MenuActions)
 public:
  std::vector<std::string> log;
  bool OnUiAction(std::string_view action, const UiActionValue& value) override {
    if (action != "Open" && action != "Volume") {
      return false;
    }
    std::string entry(action);
    // Only a float value is added to the entry, with the six decimals of std::to_string: 0.25
    // gives "Volume=0.250000".
    if (const float* f = std::get_if<float>(&value)) {
      entry += "=" + std::to_string(*f);
    }
    log.push_back(entry);
    return true;
  }
  // Answers for the same names as OnUiAction but without running anything, so the two conditions
  // have to change together.
  bool OffersUiAction(std::string_view action, const UiActionValue&) const override {
    return action == "Open" || action == "Volume";
  }
};

using UiEventsTest = testing::UiFixture;

TEST_F(UiEventsTest, TopmostElementWinsAndHiddenOrTransparentOnesTakeNothing) {
  Entity* back = Element("back", 0, 0, 500, 500);
  Entity* front = Element("front", 100, 100, 200, 200);
  auto* label = world.CreateEntity("label", front);
  label->AddComponent<UiRect>()->SetLayout(RectLayout::Stretch());
  label->AddComponent<Text>()->text = "hello";  // texts do not take rays by default

  // The point lies inside all three rectangles, but the label is left out, and the hits come
  // topmost first.
  auto hits = ui->VisualsAt(world, {150, 150});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(&hits[0]->GetEntity(), front) << "later siblings are on top";
  EXPECT_EQ(&hits[1]->GetEntity(), back);

  front->SetActive(false);
  hits = ui->VisualsAt(world, {150, 150});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(&hits[0]->GetEntity(), back);

  // The element stays visible and only stops counting as UI under the pointer.
  back->GetComponent<Image>()->raycastTarget = false;
  EXPECT_FALSE(ui->IsPointOverUI(world, {150, 150}));
  EXPECT_FALSE(ui->IsPointOverUI(world, {700, 700}));
}

TEST_F(UiEventsTest, HigherSortingOrderCanvasIsOnTop) {
  Entity* popupCanvas = world.CreateEntity("Popup");
  popupCanvas->AddComponent<UiRect>();
  // The order outranks creation: the element made afterwards on the default canvas still ends up
  // below.
  popupCanvas->AddComponent<Canvas>()->sortingOrder = 10;
  Entity* popup = Element("popup", 0, 0, 1080, 1920, popupCanvas);
  Element("below", 0, 0, 100, 100);  // made later, but on the lower canvas
  EXPECT_EQ(&ui->VisualsAt(world, {50, 50}).front()->GetEntity(), popup);
}

TEST_F(UiEventsTest, ClickNeedsPressAndReleaseInside) {
  Entity* e = Element("button", 0, 0, 200, 100);
  auto* button = e->AddComponent<Button>();
  int clicks = 0;
  button->clicked.Connect([&] { ++clicks; });

  Tap({50, 50});
  EXPECT_EQ(clicks, 1) << "down and up in the same frame";

  Pointer({50, 50}, true, true, false);
  EXPECT_TRUE(button->IsPressed());
  // Moving while held does not cancel the press as long as the release is inside the 200 × 100
  // button.
  Pointer({150, 60}, false, true, false);
  Pointer({150, 60}, false, false, true);
  EXPECT_EQ(clicks, 2);

  Pointer({50, 50}, true, true, false);
  Pointer({500, 500}, false, false, true);  // released outside
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(button->IsPressed());

  Pointer({500, 500}, true, true, false);  // pressed outside, released inside
  // The button was not the one pressed, so a release over it alone does not count as a click.
  Pointer({50, 50}, false, false, true);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventsTest, NonInteractableAndHiddenControlsTakeNothingButStillCover) {
  Entity* under = Element("under", 0, 0, 400, 400);
  auto* underButton = under->AddComponent<Button>();
  Entity* over = Element("over", 0, 0, 200, 200);
  auto* overButton = over->AddComponent<Button>();
  std::vector<std::string> clicks;
  underButton->clicked.Connect([&] { clicks.push_back("under"); });
  overButton->clicked.Connect([&] { clicks.push_back("over"); });

  overButton->SetInteractable(false);
  Tap({100, 100});
  EXPECT_TRUE(clicks.empty()) << "a greyed button swallows the tap";
  EXPECT_TRUE(ui->IsPointOverUI(world, {100, 100}));
  // The control tints its own image, so a colour other than plain white shows that the greyed
  // state reached it.
  EXPECT_NE(over->GetComponent<Image>()->DrawColor(), (Color{1, 1, 1, 1})) << "greyed look";

  over->SetActive(false);
  Tap({100, 100});
  EXPECT_EQ(clicks, std::vector<std::string>{"under"});

  // Made non-interactable while held: the release clicks nothing.
  Pointer({100, 100}, true, true, false);
  // The button must still be interactable at the release, not only at the press. The one entry
  // counted below is from the earlier tap.
  underButton->SetInteractable(false);
  Pointer({100, 100}, false, false, true);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiEventsTest, ListenersRunInOrderSceneBoundFirst) {
  Entity* e = Element("button", 0, 0, 200, 100);
  auto* button = e->AddComponent<Button>();
  auto* actions = world.CreateEntity("menu")->AddComponent<MenuActions>();
  // Targets and methods pair up by index, so both lists need the same length. The second pair
  // names an action the receiver refuses, which must not keep the listeners from running.
  button->clickTargets = {Ref<Component>(actions), Ref<Component>(actions)};
  button->clickMethods = {"Open", "NoSuchAction"};
  std::vector<int> order;
  button->clicked.Connect([&] { order.push_back(1); });
  button->clicked.Connect([&] {
    order.push_back(2);
    button->clicked.Connect([&] { order.push_back(3); });  // joins from the next click
  });
  Tap({10, 10});
  EXPECT_EQ(actions->log, std::vector<std::string>{"Open"});
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  Tap({10, 10});
  // The second tap runs the 3 connected during the first one. It also connects another 3, which
  // would join only on a third tap.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 3}));
}

TEST_F(UiEventsTest, PointerDownReachesTheHandlerOfTheTopElementOrItsParent) {
  Entity* target = Element("healer", 0, 0, 300, 300);
  auto* healer = target->AddComponent<Healer>();
  Element("child", 0, 0, 100, 100, target);
  // The child has no handler, so this press climbs to its parent. The next one hits the parent
  // directly and the last one hits nothing, which makes two.
  Pointer({50, 50}, true, true, false);
  Pointer({250, 250}, true, true, false);
  Pointer({600, 600}, true, true, false);
  EXPECT_EQ(healer->downs, 2);
}

TEST_F(UiEventsTest, ToggleFlipsOnClickAndReportsChangesOnly) {
  Entity* e = Element("mute", 0, 0, 100, 100);
  auto* toggle = e->AddComponent<Toggle>();
  Entity* mark = Element("mark", 10, 10, 80, 80, e);
  toggle->checkmark = mark->GetComponent<Image>();
  // Sets a known starting state before the listener is connected, so that changes holds only what
  // the test causes.
  toggle->SetIsOnSilently(false);
  std::vector<bool> changes;
  toggle->changed.Connect([&](bool on) { changes.push_back(on); });

  Tap({50, 50});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(mark->IsSwitchedOn());
  toggle->SetIsOn(true);  // no change, no event
  // Outside the checkmark, which starts at (10, 10), but still on the toggle.
  Tap({5, 5});
  EXPECT_FALSE(mark->IsSwitchedOn());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(UiEventsTest, SliderFollowsThePointerAndClamps) {
  Entity* e = Element("bgm", 100, 0, 400, 50);
  auto* slider = e->AddComponent<Slider>();
  Entity* fill = world.CreateEntity("fill", e);
  slider->fillRect = fill->AddComponent<UiRect>();
  auto* actions = world.CreateEntity("settings")->AddComponent<MenuActions>();
  slider->changeTargets = {Ref<Component>(actions)};
  slider->changeMethods = {"Volume"};
  std::vector<float> values;
  slider->changed.Connect([&](float v) { values.push_back(v); });

  // The slider spans x from 100 to 500, so 200 reads as (200 - 100) / 400 = 0.25 and 400 as 0.75.
  // At 900 the result would be 2 and is clamped to 1.
  Pointer({200, 25}, true, true, false);
  Pointer({400, 25}, false, true, false);
  Pointer({900, 25}, false, true, false);  // dragged past the end
  // The release repeats the last position, so the value stays 1 and no fourth change is reported.
  Pointer({900, 25}, false, false, true);
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
  EXPECT_EQ(actions->log.size(), 3u);

  // Clamped to 0, which differs from 1 and so makes the fourth change.
  slider->SetValue(-3.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
  slider->SetValue(NAN);
  EXPECT_EQ(values.size(), 4u) << "NaN reads as the minimum: no change";
  // Moves the value without telling the listeners, so the count stays at four.
  slider->SetValueSilently(0.5f);
  EXPECT_EQ(values.size(), 4u);
}

// A 500 × 300 viewport over ten rows of 90 with gaps of 10. The rows are 990 high together, so the
// list can scroll by 690.
class ScrollTest : public testing::UiFixture {
 protected:
  ScrollTest() {
    viewportEntity = Element("list", 0, 0, 500, 300);
    view = viewportEntity->AddComponent<ScrollView>();
    Entity* content = world.CreateEntity("content", viewportEntity);
    auto* contentRect = content->AddComponent<UiRect>();
    // Anchored along the viewport's top edge with no height of its own. The column layout sets the
    // height from the rows, and the pivot at the top makes it grow downwards.
    contentRect->SetLayout(RectLayout::FromOffsets({0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1}));
    auto* group = content->AddComponent<ColumnLayout>();
    group->spacing = 10;
    group->fitContentHeight = true;
    view->content = contentRect;
    for (int i = 0; i < 10; ++i) {
      // The position given here does not last, because the column layout places the rows.
      Entity* row = Element("row" + std::to_string(i), 0, 0, 500, 90, content);
      buttons.push_back(row->AddComponent<Button>());
    }
  }
  Entity* viewportEntity;
  ScrollView* view;
  std::vector<Button*> buttons;
};

TEST_F(ScrollTest, RowsStackFromTheTopAndTheViewportClips) {
  EXPECT_FLOAT_EQ(view->MaxScrollOffset(), 10 * 90 + 9 * 10 - 300);
  auto* row1 = buttons[1]->GetEntity().GetComponent<UiRect>();
  // y goes up from the viewport's bottom: the first row and the gap take 100 off the top at 300,
  // which leaves this row's lower edge at 110.
  EXPECT_FLOAT_EQ(row1->ScreenRect().y, 300 - 90 - 10 - 90);
  // Row 5 lies below the viewport: clipped, so the pointer there finds nothing.
  EXPECT_FALSE(ui->IsPointOverUI(world, {50, -100}));
}

TEST_F(ScrollTest, DraggingScrollsWithoutClickingAndScrollToTopResets) {
  int clicks = 0;
  buttons[0]->clicked.Connect([&] { ++clicks; });
  // The first row covers y from 210 to 300, so the press lands on its button.
  Pointer({50, 250}, true, true, false);
  Pointer({50, 255}, false, true, false);  // within the threshold: still a press
  EXPECT_TRUE(buttons[0]->IsPressed());
  // Far past the threshold and above the viewport, yet the drag goes on. The offset counts from
  // the press, 450 - 250 = 200, and not from the point where the drag began.
  Pointer({50, 450}, false, true, false);
  EXPECT_FALSE(buttons[0]->IsPressed()) << "the list took the drag";
  Pointer({50, 450}, false, false, true);
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(view->ScrollOffset(), 200);
  EXPECT_LT(view->VerticalNormalizedPosition(), 1.0f);

  // Far more than there is to scroll, so the offset stops at its maximum of 690.
  view->ScrollBy(1e6f);
  EXPECT_FLOAT_EQ(view->ScrollOffset(), view->MaxScrollOffset());
  view->ScrollToTop();
  EXPECT_FLOAT_EQ(view->ScrollOffset(), 0);
  // The normalized position runs the other way from the offset: 1 is the top.
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(UiEventsTest, ClickAtCentreGoesThroughRouting) {
  Entity* e = Element("ok", 0, 0, 200, 100);
  auto* button = e->AddComponent<Button>();
  int clicks = 0;
  button->clicked.Connect([&] { ++clicks; });
  std::string error;
  // One call makes the whole click, press and release, and only goes through if the control is
  // what the pointer would hit there.
  EXPECT_TRUE(ui->ClickAtCentre(world, *e, error)) << error;
  EXPECT_EQ(clicks, 1);

  Entity* cover = Element("cover", 0, 0, 1080, 1920);
  EXPECT_FALSE(ui->ClickAtCentre(world, *e, error));
  // The reason names the element in the way.
  EXPECT_NE(error.find("cover"), std::string::npos) << error;
  cover->SetActive(false);

  button->SetInteractable(false);
  EXPECT_FALSE(ui->ClickAtCentre(world, *e, error));
  EXPECT_NE(error.find("not interactable"), std::string::npos);
  // The button is now both greyed and hidden, and the message has to mention the hiding.
  e->SetActive(false);
  EXPECT_FALSE(ui->ClickAtCentre(world, *e, error));
  EXPECT_NE(error.find("hidden"), std::string::npos);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, CanvasFollowsTheGameAreaOnEveryScreenShape) {
  Entity* bar = world.CreateEntity("bottomBar", canvas);
  bar->AddComponent<UiRect>()->SetLayout(RectLayout::FromOffsets({0, 0}, {1, 0}, {0, 0}, {0, 100}));
  // One screen with the canvas's own 9:16 shape, one wider and one taller.
  for (glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(1536, 2048), glm::vec2(1080, 2520)}) {
    ui->SetScreen(screen);
    const Rect area = ui->GameArea();
    const Rect r = bar->GetComponent<UiRect>()->ScreenRect();
    EXPECT_NEAR(r.x, area.x, 1e-3f);
    EXPECT_NEAR(r.y, area.y, 1e-3f);
    // The bar stretches with its anchors, so its width is the game area's. Its height of 100 is in
    // canvas units of a 1080 wide area: an area 540 wide makes it 50.
    EXPECT_NEAR(r.width, area.width, 1e-3f);
    EXPECT_NEAR(r.height, 100 * area.width / 1080, 1e-3f);
  }
}

}  // namespace
}  // namespace engine
