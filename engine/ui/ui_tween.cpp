/*
 * Moves, resizes and fades a UI element by recomputing all three from values captured on
 * activation. OnActivate stores those base values, OnFrame turns elapsed time into a progress from
 * 0 to 1 for Apply, and OnDeactivate writes the base values back, so the next activation captures
 * them unchanged.
 */
#include "engine/ui/ui_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/visual.h"

namespace engine {

void UiTween::DeclareFields(FieldList& f) {
  f.Field("duration", duration).Range(0, 60);
  f.Field("rise", rise);
  f.Field("popScale", popScale);
  f.Field("fadePortion", fadePortion);
}

void UiTween::OnActivate() {
  elapsed_ = 0.0f;
  // Looked up once per showing: the frames of a tween only touch what it found here.
  UiRect* rect = GetEntity().GetComponent<UiRect>();
  Visual* visual = GetEntity().GetComponent<Visual>();
  Text* text = GetEntity().GetComponent<Text>();
  rect_ = rect;
  visual_ = visual;
  text_ = text;
  if (rect) {
    startPosition_ = rect->anchoredPosition;
  }
  if (visual) {
    baseAlpha_ = visual->color.a;
  }
  if (text) {
    baseFontSize_ = text->fontSize;
  }
  // Sets the starting pose at once, without waiting for the first OnFrame.
  Apply(0.0f);
}

void UiTween::OnFrame() {
  elapsed_ += GetWorld().Time().DeltaTime();
  // A duration of zero or less jumps straight to the end pose and avoids the division.
  Apply(duration > 0.0f ? std::min(elapsed_ / duration, 1.0f) : 1.0f);
}

void UiTween::OnDeactivate() {
  if (auto* rect = GetEntity().GetComponent<UiRect>()) {
    rect->anchoredPosition = startPosition_;
  }
  if (auto* visual = GetEntity().GetComponent<Visual>()) {
    visual->color.a = baseAlpha_;
  }
  if (auto* text = GetEntity().GetComponent<Text>(); text && baseFontSize_ > 0) {
    text->fontSize = baseFontSize_;
  }
}

void UiTween::Apply(float t) {
  if (UiRect* rect = rect_.Get()) {
    // Ease out: fast at first, slowing as it rises.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    rect->anchoredPosition = startPosition_ + rise * eased;
  }
  if (Text* text = text_.Get(); text && baseFontSize_ > 0) {
    // With popScale 1.5, t = 0.1 gives 1.25, so a base size of 30 becomes 37.5 and rounds to 38.
    const float pop = t < 0.2f ? popScale + (1.0f - popScale) * (t / 0.2f) : 1.0f;
    text->fontSize = std::max(1, static_cast<int>(std::lround(baseFontSize_ * pop)));
  }
  if (Visual* visual = visual_.Get()) {
    const float fadeStart = 1.0f - std::clamp(fadePortion, 0.0f, 1.0f);
    // With fadePortion 0.5, t = 0.75 gives half the base alpha. A portion of 0 puts fadeStart at
    // 1, where the division would be by zero, so alpha stays full.
    const float fade =
        t <= fadeStart || fadeStart >= 1.0f ? 1.0f : 1.0f - (t - fadeStart) / (1.0f - fadeStart);
    visual->color.a = baseAlpha_ * std::clamp(fade, 0.0f, 1.0f);
  }
}

}  // namespace engine
