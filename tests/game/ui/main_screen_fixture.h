/*
 * Builds the main screen's object tree in code so that tests can run MainUIManager without a scene
 * file. BuildScreen makes the canvas first, then the manager, and then hangs labels, buttons,
 * menus and popups under the canvas while filling the manager's references. The small makers build
 * on Element, which gives an object its rectangle, parent and active state. Hooks are held back
 * during the whole build, so the manager's first hook finds its references set. Shown and ListOf
 * let tests read the result.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/render/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "game/core/constant.h"
#include "game/core/screen_texts.h"
#include "game/ui/level_up_popup_handler.h"
#include "game/ui/main_ui_manager.h"
#include "game/ui/relic_get_popup_handler.h"
#include "game/ui/time_result_popup_handler.h"
#include "game_fixture.h"

namespace game {

// The main screen as the main scene lays it out outside a battle: menus, panels, popups, the
// warning line, the quit button, the skip button and the skill buttons start hidden. The
// screen's first run happens in the first stepped frame.
class MainScreenFixture : public GameFixture {
 protected:
  // Call it once per test, before the first stepped frame. It does not step the world itself, so a
  // test can still fill the store or add components before the screen's first run.
  void BuildScreen() {
    world.BeginDeferHooks();
    // The canvas has to come first, because Element falls back on it when no parent is given.
    canvas = world.CreateEntity("Canvas");
    canvas->AddComponent<engine::UiRect>();
    canvas->AddComponent<engine::Canvas>();
    screen = world.CreateEntity("MainUI", canvas)->AddComponent<MainUIManager>();
    UseGameTexts(*screen);

    screen->playerCoinText = Label("Coin");
    screen->playerGemText = Label("Gem");
    screen->playerMetalText = Label("Metal");
    screen->turretCountText = Label("TurretCount");
    screen->playerLevelText = Label("Level");
    engine::Entity* bar = Element("StageBar");
    engine::Image* fill = Element("Fill", bar)->AddComponent<engine::Image>();
    fill->fillMethod = engine::FillMethod::Horizontal;
    stageBar = bar->AddComponent<engine::ProgressBar>();
    stageBar->fill = fill;
    screen->stageSlider = stageBar;
    screen->stageText = Label("StageText", bar);
    // The clip sits on the same object as the animator and carries the name that tests pass to
    // IsPlaying.
    auto* move = screen->stageText->GetEntity().AddComponent<engine::AnimationClip>();
    move->parameter = "Move";
    stageAnimator = screen->stageText->GetEntity().AddComponent<engine::Animator>();

    screen->skillMenu = Menu("SkillMenu");
    screen->attributeMenu = Menu("AttributeMenu");
    screen->relicMenu = Menu("RelicMenu");
    screen->turretMenu = Menu("TurretMenu");
    // The menus are made before the buttons inside them. An unset menu would pass a null parent,
    // and Element would then put the button on the canvas, where hiding the menu would not hide
    // it.
    screen->shopMenu = Element("ShopMenu", canvas, false);
    screen->settingsMenu = Element("SettingsMenu", canvas, false);
    screen->battleMenu = Element("BattleMenu", canvas, false);
    screen->bossBattleMenu = Element("BossBattleMenu", canvas, false);

    screen->startBattleButton = MakeButton("StartBattle");
    screen->quitBattleButton = MakeButton("QuitBattle", canvas, false);
    screen->normalBattleButton = MakeButton("NormalBattle", screen->battleMenu.Get());
    screen->timeBattleButton = MakeButton("TimeBattle", screen->battleMenu.Get());
    // Makes Boss0 to Boss5, so a button's place in the list matches the number in its name.
    for (int i = 0; i < 6; ++i) {
      screen->bossBattleButtons.emplace_back(
          MakeButton("Boss" + std::to_string(i), screen->bossBattleMenu.Get()));
    }
    screen->relicPurchaseButton = MakeButton("RelicPurchase", screen->relicMenu.Get());
    for (const char* name :
         {"SkillMenuButton", "AttributeMenuButton", "RelicMenuButton", "TurretMenuButton"}) {
      screen->mainButtons.emplace_back(MakeButton(name));
    }
    // The order counts, since tests pick these by index: 0 is the bomb, 1 heal, 2 pull and 3 the
    // power-up.
    for (const char* name : {"Bomb", "Heal", "Pull", "Powerup"}) {
      screen->skillButtons.emplace_back(MakeButton(name, canvas, false));
    }
    screen->removeTurretButton = MakeButton("RemoveTurret", canvas, false);
    engine::Entity* moveSwitch = Element("MoveTurret");
    moveSwitch->AddComponent<engine::Image>();
    screen->moveTurretToggle = moveSwitch->AddComponent<engine::Toggle>();
    screen->createMetalButton = MakeButton("CreateMetal");
    screen->shopButton = MakeButton("Shop");
    screen->settingsButton = MakeButton("Settings");
    screen->skipButton = MakeButton("Skip", canvas, false);
    screen->skipPopup = Element("SkipPopup", canvas, false);
    // The popup itself is the direct parent of its confirm button; a test relies on this when it
    // reopens the popup through the button's parent.
    screen->skipConfirmButton = MakeButton("SkipConfirm", screen->skipPopup.Get());
    screen->freeGemButton = MakeButton("FreeGem", screen->shopMenu.Get());
    screen->removeTurretPopup = Element("RemoveTurretPopup", canvas, false);
    screen->bossResultPopup = Element("BossResultPopup", canvas, false);
    screen->bossResultText = Label("BossResult", screen->bossResultPopup.Get());
    screen->bossResultGemText = Label("BossGem", screen->bossResultPopup.Get());
    screen->bossResultCoinText = Label("BossCoin", screen->bossResultPopup.Get());

    engine::Entity* timePopup = Element("TimeResultPopup", canvas, false);
    // The handler sits on the popup's root object, so switching the handler's object shows or
    // hides the whole popup, labels included. The relic and level-up popups are built the same
    // way.
    auto* timeHandler = timePopup->AddComponent<TimeResultPopupHandler>();
    UseGameTexts(*timeHandler);
    timeHandler->newRecordText = Label("NewRecord", timePopup);
    timeHandler->recordText = Label("Record", timePopup);
    timeHandler->prevRecordText = Label("PrevRecord", timePopup);
    timeHandler->coinText = Label("TimeCoin", timePopup);
    screen->timeResultPopup = timeHandler;
    screen->relicGetPopup =
        Element("RelicGetPopup", canvas, false)->AddComponent<RelicGetPopupHandler>();
    UseGameTexts(*screen->relicGetPopup);
    engine::Entity* levelPopup = Element("LevelUpPopup", canvas, false);
    auto* levelHandler = levelPopup->AddComponent<LevelUpPopupHandler>();
    levelHandler->levelText = Label("LevelUpLevel", levelPopup);
    screen->levelUpPopup = levelHandler;
    screen->battleEndPanel = Element("BattleEndPanel", canvas, false);
    screen->warningText = Label("Warning", canvas, false);

    screen->bgmSlider = MakeSlider("BGM", screen->settingsMenu.Get());
    screen->sfxSlider = MakeSlider("SFX", screen->settingsMenu.Get());
    engine::Entity* mute = Element("Mute", screen->settingsMenu.Get());
    mute->AddComponent<engine::Image>();
    screen->muteToggle = mute->AddComponent<engine::Toggle>();
    // Starts hidden; the screen's first run shows it when the store does not mark the tutorial as
    // finished.
    screen->tutorial = Element("Tutorial", canvas, false);
    world.EndDeferHooks();
  }

  // A null parent means the canvas, so BuildScreen must have created it before. The active flag is
  // set on the object itself, and its children keep their own flags: a button made active inside a
  // hidden menu needs no further switch when the menu opens.
  engine::Entity* Element(const std::string& name, engine::Entity* parent = nullptr,
                          bool active = true) {
    engine::Entity* e = world.CreateEntity(name, parent ? parent : canvas);
    e->AddComponent<engine::UiRect>();
    e->SetActive(active);
    return e;
  }
  engine::Text* Label(const std::string& name, engine::Entity* parent = nullptr,
                      bool active = true) {
    return Element(name, parent, active)->AddComponent<engine::Text>();
  }
  engine::Button* MakeButton(const std::string& name, engine::Entity* parent = nullptr,
                             bool active = true) {
    engine::Entity* e = Element(name, parent, active);
    e->AddComponent<engine::Image>();
    return e->AddComponent<engine::Button>();
  }
  engine::Slider* MakeSlider(const std::string& name, engine::Entity* parent) {
    engine::Entity* e = Element(name, parent);
    e->AddComponent<engine::Image>();
    return e->AddComponent<engine::Slider>();
  }
  // A hidden menu with a 100-unit-high list of 500 units of content.
  engine::Entity* Menu(const std::string& name) {
    engine::Entity* menu = Element(name, canvas, false);
    engine::Entity* list = Element(name + "List", menu);
    // The list is 100 high and its content 500, which leaves 400 units to scroll. Tests scroll by
    // 150 and 80, well inside that range, so the offsets are not clamped.
    list->GetComponent<engine::UiRect>()->sizeDelta = {100, 100};
    auto* view = list->AddComponent<engine::ScrollView>();
    auto* content = Element(name + "Content", list)->GetComponent<engine::UiRect>();
    // Both anchors lie on the top edge and span the full width, and the pivot is at the top. So
    // the content hangs down from the top of the list, and a width delta of 0 makes it as wide as
    // the list.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 500};
    view->content = content;
    return menu;
  }

  // Both forms dereference without a check, so the reference has to be set; the second one asks
  // the component's object.
  static bool Shown(const engine::Ref<engine::Entity>& e) { return e->IsSwitchedOn(); }
  template <class C>
  static bool Shown(const engine::Ref<C>& c) {
    return c->GetEntity().IsSwitchedOn();
  }
  static engine::ScrollView* ListOf(const engine::Ref<engine::Entity>& menu) {
    // The flag makes the search include switched-off objects, which is needed because tests read
    // the scroll offset of menus that are closed.
    return menu->GetComponentInSubtree<engine::ScrollView>(true);
  }

  // Plain pointers to objects owned by the world; they are null until BuildScreen has run.
  engine::Entity* canvas = nullptr;
  MainUIManager* screen = nullptr;
  engine::ProgressBar* stageBar = nullptr;
  engine::Animator* stageAnimator = nullptr;
};

}  // namespace game
