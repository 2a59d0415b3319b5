/*
 * Turns UI elements into a flat draw list, keeping the order they come in, so later elements land
 * on top of earlier ones. Each element first sets the clip for what it adds, then takes either the
 * image path or the text path. Text is laid out against the glyph atlas that the painter owns, and
 * the same atlas must be given to the renderer that draws the list.
 */
#include "engine/ui/ui_painter.h"

#include <cmath>

#include "engine/core/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

UiPainter::UiPainter(GlyphSource* glyphs) {
  if (glyphs) {
    atlas_ = std::make_unique<GlyphAtlas>(*glyphs);
  }
}

void UiPainter::Build(World& world, const UiSystem& ui, UiDrawList& out) {
  out.Clear();
  AddElements(ui.CollectElements(world), out);
}

void UiPainter::AddElements(const std::vector<UiElement>& elements, UiDrawList& out) {
  for (const UiElement& e : elements) {
    out.SetClip(e.clipped, e.clip);
    const float scale = e.scale;
    if (const auto* image = dynamic_cast<const Image*>(e.visual)) {
      AddImage(out, e.screenRect, image->shape, image->DrawColor(), image->cornerRadius * scale,
               image->fillMethod, image->fillAmount, image->fillReversed);
    } else if (const auto* text = dynamic_cast<const Text*>(e.visual); text && atlas_) {
      if (text->text.empty()) {
        continue;
      }
      TextStyle style;
      // Scaling comes before layout, so the font size is in screen pixels: a fontSize of 20 at
      // scale 1.5 becomes 30. The floor of 1 keeps a tiny scale from rounding the size down to 0.
      style.fontSize =
          std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
      style.color = text->DrawColor();
      style.horizontal = text->horizontalAlignment;
      style.vertical = text->verticalAlignment;
      style.wrap = text->wrap;
      style.lineSpacing = text->lineSpacing;
      style.richText = text->richText;
      const int minSize =
          std::max(1, static_cast<int>(std::lround(static_cast<float>(text->minFontSize) * scale)));
      const TextLayout layout =
          text->shrinkToFit ? LayoutTextToFit(text->text, style, e.screenRect, *atlas_, minSize)
                            : LayoutText(text->text, style, e.screenRect, *atlas_);
      AddText(out, layout,
              {static_cast<float>(atlas_->Width()), static_cast<float>(atlas_->Height())});
    }
  }
}

}  // namespace engine
