/*
 * Builds a small tree of entities: a root with the canvas, a box in it with the background image,
 * and a label in the box. The world creates the entities and the returned struct merely points at
 * them, so callers that keep a panel store their own Ref.
 */
#include "app/devtools/dev_panel.h"

#include "engine/core/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace app {

DevPanel MakeDevPanel(engine::World& world, const std::string& name, float minX, float minY,
                      float maxX, float maxY, engine::Color background, int fontSize) {
  DevPanel panel;
  panel.root = world.CreateEntity(name);
  panel.root->AddComponent<engine::UiRect>();
  auto* canvas = panel.root->AddComponent<engine::Canvas>();
  // Panels share this order, which must stay above that of the game's canvases.
  canvas->sortingOrder = 1000;

  panel.box = world.CreateEntity("Box", panel.root);
  auto* rect = panel.box->AddComponent<engine::UiRect>();
  rect->anchorMin = {minX, minY};
  rect->anchorMax = {maxX, maxY};
  rect->sizeDelta = {0.0f, 0.0f};
  auto* image = panel.box->AddComponent<engine::Image>();
  image->color = background;
  // The background must not take pointer input meant for the game under it.
  image->raycastTarget = false;

  engine::Entity* label = world.CreateEntity("Text", panel.box);
  label->AddComponent<engine::UiRect>()->SetLayout(engine::RectLayout::Stretch(16.0f));
  panel.text = label->AddComponent<engine::Text>();
  panel.text->fontSize = fontSize;
  panel.text->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
  panel.text->horizontalAlignment = engine::HorizontalAlign::Left;
  panel.text->verticalAlignment = engine::VerticalAlign::Top;
  panel.text->richText = false;
  return panel;
}

}  // namespace app
