/*
 * Checks two things that change how a UI element looks or where it sits: a UiTween driving
 * position, font size and alpha, and an entity transform acting on a UiRect. The tween needs
 * activation and then stepped time, while the rectangle is read right after the transform changes.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tween.h"
#include "support/world_fixture.h"

namespace {

class UiTweenTest : public testing_support::WorldFixture {};

TEST_F(UiTweenTest, RisesPopsFadesAndStartsFreshOnEachActivation) {
  engine::Entity* e = world.CreateEntity("Damage");
  e->SetActive(false);
  auto* rect = e->AddComponent<engine::UiRect>();
  rect->anchoredPosition = {10, 0};
  auto* text = e->AddComponent<engine::Text>();
  text->fontSize = 40;
  auto* tween = e->AddComponent<engine::UiTween>();
  tween->duration = 1.0f;
  tween->rise = {0, 100};
  tween->popScale = 1.5f;
  tween->fadePortion = 0.5f;

  e->SetActive(true);
  // The pop scales the size set before activation: 40 × 1.5 = 60.
  EXPECT_EQ(text->fontSize, 60);  // popped at the start
  StepSeconds(0.5f);
  EXPECT_EQ(text->fontSize, 40);
  EXPECT_GT(rect->anchoredPosition.y, 50.0f);
  // With a fade portion of 0.5 the fade fills the second half second, so alpha is still about 1
  // here.
  EXPECT_NEAR(text->color.a, 1.0f, 0.05f);
  StepSeconds(0.4f);
  EXPECT_LT(text->color.a, 0.35f);

  // Switching off puts back the resting position and alpha; otherwise the next activation would
  // rise from the already raised place.
  e->SetActive(false);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(10, 0));
  EXPECT_EQ(text->color.a, 1.0f);
  e->SetActive(true);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(10, 0));
}

}  // namespace

namespace {

TEST_F(UiTweenTest, ElementsFollowTheirTransformAboutThePivot) {
  engine::Entity* root = world.CreateEntity("Root");
  root->AddComponent<engine::UiRect>()->sizeDelta = {200, 100};
  engine::Entity* child = world.CreateEntity("Child", root);
  auto* rect = child->AddComponent<engine::UiRect>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  const engine::Rect rest = rect->CanvasRect();
  child->GetTransform().SetLocalScale({2, 2, 1});
  child->GetTransform().SetLocalPosition({10, 0, 0});
  const engine::Rect moved = rect->CanvasRect();
  EXPECT_FLOAT_EQ(moved.width, rest.width * 2);
  EXPECT_FLOAT_EQ(moved.Center().x, rest.Center().x + 10);
  EXPECT_FLOAT_EQ(moved.Center().y, rest.Center().y);
}

}  // namespace
