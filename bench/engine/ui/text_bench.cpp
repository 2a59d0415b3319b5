/*
 * Measures text layout on the installed font, once for a short label whose digits change and once
 * for a wrapped paragraph. Each benchmark opens the font, or is skipped without one, then keeps a
 * single glyph atlas across its iterations, so the repeated cost is layout rather than drawing
 * glyphs anew.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/ui/font_locator.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/glyph_source.h"
#include "engine/ui/text_layout.h"

namespace {

// The installed font, or null with the benchmark skipped.
std::unique_ptr<engine::GlyphSource> OpenFont(benchmark::State& state) {
  const engine::FontLookup font = engine::FindFont();
  std::string error;
  auto source = font.Found() ? engine::OpenTtfGlyphSource(font.path, error) : nullptr;
  if (!source) {
    // If the lookup failed, nothing was opened and `error` is still empty, so the message is the
    // lookup's own.
    state.SkipWithError((font.error + error).c_str());
  }
  return source;
}

// A damage number or balance that changes every frame: layout with every glyph cached.
void BM_LayoutChangingNumber(benchmark::State& state) {
  auto source = OpenFont(state);
  if (!source) {
    return;
  }
  engine::GlyphAtlas atlas(*source);
  engine::TextStyle style;
  style.fontSize = 40;
  int value = 0;
  for (auto _ : state) {
    // The string is built inside the timed loop, so its cost is included; the paragraph benchmark
    // builds its text beforehand.
    auto layout =
        engine::LayoutText("<color=#FFD700>" + std::to_string(123456 + value++) + "</color> 골드",
                           style, {0, 0, 600, 100}, atlas);
    benchmark::DoNotOptimize(layout);
  }
  // A total for the atlas's whole life, not per iteration.
  state.counters["rasterised"] = static_cast<double>(atlas.RasterizedCount());
}
BENCHMARK(BM_LayoutChangingNumber);

// A wrapped Korean paragraph, as on a tutorial panel.
void BM_LayoutWrappedKorean(benchmark::State& state) {
  auto source = OpenFont(state);
  if (!source) {
    return;
  }
  engine::GlyphAtlas atlas(*source);
  engine::TextStyle style;
  style.fontSize = 36;
  style.horizontal = engine::HorizontalAlign::Center;
  const std::string text =
      "포탑을 끌어서 원하는 곳에 놓으세요. 다른 포탑 위에는 놓을 수 없습니다. "
      "골드가 부족합니다! <color=#42FF48>레어 유물</color>를 획득하였습니다!";
  for (auto _ : state) {
    auto layout = engine::LayoutText(text, style, {0, 0, 800, 600}, atlas);
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_LayoutWrappedKorean);

}  // namespace
