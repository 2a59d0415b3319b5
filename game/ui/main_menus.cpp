/*
 * Keeps at most one of the four menus on show by closing them all before another opens, and passes
 * over a menu left unset.
 */
#include "game/ui/main_menus.h"

#include "engine/ui/scroll_view.h"
#include "game/ui/optional_ui.h"

namespace game {

const engine::Ref<engine::Entity>& MainMenus::Of(Menu menu) const {
  switch (menu) {
    case Menu::Skill:
      return skill_;
    case Menu::Attribute:
      return attribute_;
    case Menu::Relic:
      return relic_;
    case Menu::Turret:
      break;
  }
  // Turret breaks out of the switch to here, so the function returns a reference on every path.
  return turret_;
}

void MainMenus::Toggle(Menu menu) {
  if (IsOpen(menu)) {
    Close(menu);
    return;
  }
  CloseAll();
  SetShown(Of(menu), true);
}

void MainMenus::Close(Menu menu) {
  engine::Entity* e = Of(menu).Get();
  if (!e) {
    return;
  }
  if (auto* list = e->GetComponentInSubtree<engine::ScrollView>(true)) {
    list->ScrollToTop();
  }
  e->SetActive(false);
}

void MainMenus::CloseAll() {
  // Menus already hidden go through Close as well.
  for (Menu menu : {Menu::Skill, Menu::Attribute, Menu::Relic, Menu::Turret}) {
    Close(menu);
  }
}

bool MainMenus::IsOpen(Menu menu) const {
  return IsShown(Of(menu));
}

}  // namespace game
