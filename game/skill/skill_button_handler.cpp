/*
 * Runs the cooldown of one skill button and shows it through a fill mask, a countdown text and a
 * tint on the button's face. OnActivate works out the cooldown length and makes the skill ready,
 * Refresh starts the countdown, and OnFrame counts it down until the skill is ready again. OnHold
 * and OnCancel change only the tint.
 */
#include "game/skill/skill_button_handler.h"

#include "engine/core/scene/world.h"
#include "engine/ui/control.h"
#include "game/core/format.h"
#include "game/core/limits.h"
#include "game/core/main_screen.h"
#include "game/progression/level_handler.h"
#include "game/progression/relic_manager.h"
#include "game/skill/skill_manager.h"

namespace game {

namespace {
constexpr engine::Color HELD_TINT{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void SkillButtonHandler::DeclareFields(engine::FieldList& f) {
  f.Field("coolTime", coolTime).Range(0, MAX_COOL_TIME_SECONDS);
  // "type" names the component class in scene data, so the field is written "skillType" there.
  f.Field("skillType", type);
  f.Field("useDuration", useDuration);
  f.Field("main", main);
  f.Field("mask", mask);
  f.Field("timeText", timeText);
  f.Field("lockMark", lockMark);
  f.Field("lockedHint", lockedHint);
}

void SkillButtonHandler::HoldSkill() {
  if (SkillManager* manager = SkillManager::instance.Get()) {
    manager->HoldSkill(static_cast<int32_t>(type));
  }
}

void SkillButtonHandler::OnCreate() {
  KeepFaceColor();
  if (auto* button = GetEntity().GetComponent<engine::Button>()) {
    engine::Ref<SkillButtonHandler> self(this);
    // The callback holds a Ref and tests it before use, because the press may arrive when this
    // component no longer exists.
    button->refusedPress.Connect([self] {
      MainScreen* screen = MainScreen::Current();
      if (self && screen && !self->lockedHint.empty()) {
        screen->ShowHint(self->lockedHint);
      }
    });
  }
}

void SkillButtonHandler::ShowLock() {
  engine::Entity* mark = lockMark.Get();
  if (!mark) {
    return;
  }
  const auto* button = GetEntity().GetComponent<engine::Button>();
  const bool locked = button && !button->interactable;
  // Runs every frame, so the mark is switched only when its state differs.
  if (mark->IsSwitchedOn() != locked) {
    mark->SetActive(locked);
  }
}

void SkillButtonHandler::KeepFaceColor() {
  // The colour is taken once, before any tint; reading it again later could take a darkened face
  // as the original.
  if (!hasFaceColor_ && main) {
    faceColor_ = main->color;
    hasFaceColor_ = true;
  }
}

void SkillButtonHandler::OnActivate() {
  // Starts again from coolTime on each activation, otherwise the level's value would be added once
  // more every time.
  initCoolTime = coolTime;
  if (useDuration) {
    const SkillManager* manager = SkillManager::instance.Get();
    if (const LevelHandler* level = manager ? manager->SkillLevel(type) : nullptr) {
      initCoolTime += level->Value();
    }
  }
  const float holyWater = RelicValue(Relic::HolyWater);
  // The relic value is a percentage taken off: 30 seconds with a value of 20 gives 30 * (-0.2 + 1)
  // = 24.
  SetCoolTime(initCoolTime * (holyWater / -100.0f + 1.0f));
  Reset();
}

void SkillButtonHandler::OnFrame() {
  ShowLock();
  // The frame that brings the timer to zero or below still draws the mask and returns; the skill
  // becomes ready on the next frame.
  if (timer > 0.0f) {
    timer -= GetWorld().Time().DeltaTime();
    UpdateMask();
    UpdateText();
    return;
  }
  if (!isReady) {
    isReady = true;
    if (timeText) {
      timeText->SetText("");
    }
  }
}

void SkillButtonHandler::Reset() {
  timer = 0.0f;
  isReady = true;
  if (mask) {
    mask->SetFillAmount(0.0f);
  }
  if (timeText) {
    timeText->SetText("");
  }
}

void SkillButtonHandler::Refresh() {
  isReady = false;
  // The mask and text are not touched here; they follow on the next OnFrame.
  timer = currentCoolTime;
  TintMain(WHITE);
}

void SkillButtonHandler::OnHold() {
  TintMain(HELD_TINT);
}

void SkillButtonHandler::OnCancel() {
  TintMain(WHITE);
}

void SkillButtonHandler::UpdateMask() {
  if (mask) {
    // The fill shrinks as time passes: 6 seconds left of 24 fills a quarter.
    mask->SetFillAmount(timer / currentCoolTime);  // limited to 0..1 by the image
  }
}

void SkillButtonHandler::UpdateText() {
  if (timeText) {
    timeText->SetText(Format("{0:F1}", timer));
  }
}

void SkillButtonHandler::TintMain(const engine::Color& tint) {
  KeepFaceColor();
  if (engine::Image* face = main.Get()) {
    // Multiplies the kept colour, not the current one, so repeated holds do not darken the face
    // further: a red of 0.8 is 0.4 while held and 0.8 again under WHITE.
    face->color = {faceColor_.r * tint.r, faceColor_.g * tint.g, faceColor_.b * tint.b,
                   faceColor_.a * tint.a};
  }
}

}  // namespace game
