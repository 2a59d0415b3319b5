/*
 * Draws a developer panel over the game with frame times, draw statistics, object and pool counts
 * and the stored keys. Toggle builds the panel on first use and afterwards switches it on and off.
 * BetweenFrames is meant to run once per frame: it records the frame time in a ring buffer even
 * while the panel is hidden, then redraws the graph, and the costlier texts at a slower pace. The
 * panel's parts are held through handles that are checked before use, since the entities belong to
 * the world.
 */
#include "app/devtools/dev_overlay.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "app/devtools/dev_panel.h"
#include "engine/core/scene/world.h"
#include "engine/render/render_system.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace app {
namespace {

constexpr size_t KINDS_SHOWN = 10;
constexpr size_t KEYS_PER_COLUMN = 44;

// The buffer bounds the result: snprintf cuts anything longer than 31 characters.
std::string Fixed(double value, int digits) {
  char out[32];
  std::snprintf(out, sizeof out, "%.*f", digits, value);
  return out;
}

// The overlay shows a few dozen characters of a key or text: a long stored text would
// otherwise be laid out whole every refresh.
constexpr std::size_t SHOWN_CHARACTERS = 40;

// Cuts between UTF-8 characters, never inside a well-formed one. The lead byte gives the step:
// 0x41 moves 1 byte, 0xC3 moves 2, 0xE2 moves 3 and 0xF0 moves 4, while a stray continuation byte
// counts as one character. A sequence broken off at the end can push the cut past the size, which
// the test below treats as the whole text fitting.
std::string Shortened(const std::string& text) {
  std::size_t cut = 0;
  std::size_t characters = 0;
  while (cut < text.size() && characters < SHOWN_CHARACTERS) {
    const auto lead = static_cast<unsigned char>(text[cut]);
    cut += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    ++characters;
  }
  if (cut >= text.size()) {
    return text;
  }
  return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string ValueText(const engine::StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) {
    return std::to_string(*i);
  }
  if (const auto* f = std::get_if<float>(&value)) {
    return Fixed(*f, 3);
  }
  // Text is the one kind left after the two tests above; std::get would throw for any other.
  return "\"" + Shortened(std::get<std::string>(value)) + "\"";
}

// The corners are fractions of the parent's area. With a zero sizeDelta the anchors alone decide
// the size, so the box follows the parent when that is resized.
engine::Entity* MakeBox(engine::World& world, engine::Entity* parent, const char* name,
                        glm::vec2 min, glm::vec2 max) {
  engine::Entity* e = world.CreateEntity(name, parent);
  auto* rect = e->AddComponent<engine::UiRect>();
  rect->anchorMin = min;
  rect->anchorMax = max;
  rect->sizeDelta = {0.0f, 0.0f};
  return e;
}

engine::Text* MakeText(engine::World& world, engine::Entity* parent, glm::vec2 min, glm::vec2 max,
                       int size) {
  engine::Entity* e = MakeBox(world, parent, "Text", min, max);
  auto* text = e->AddComponent<engine::Text>();
  text->fontSize = size;
  text->horizontalAlignment = engine::HorizontalAlign::Left;
  text->verticalAlignment = engine::VerticalAlign::Top;
  // Object names and stored texts are shown as they are, so markup inside them must not be styled,
  // and a long entry must not wrap and push the lines below it down.
  text->richText = false;
  text->wrap = false;
  return text;
}

}  // namespace

// An empty handle means the panel has not been built or its entity is gone; both count as hidden.
bool DevOverlay::Visible() const {
  const engine::Entity* root = root_.Get();
  return root && root->IsSwitchedOn();
}

void DevOverlay::Toggle(engine::World& world) {
  if (!root_.Get()) {
    Make(world);
    // A time far in the past makes the next BetweenFrames fill the texts at once instead of
    // waiting out the refresh interval.
    lastText_ = -1e9;
    return;
  }
  root_->SetActive(!root_->IsSwitchedOn());
  lastText_ = -1e9;
}

void DevOverlay::Make(engine::World& world) {
  const DevPanel panel = MakeDevPanel(world, "[DEV] Overlay", 0.01f, 0.01f, 0.99f, 0.99f,
                                      engine::Color{0.02f, 0.03f, 0.06f, 0.80f}, 26);
  world.KeepAcrossSceneLoads(panel.root);
  root_ = panel.root;
  // The panel's own text holds the statistics at the top; the graph and the keys go below.
  panel.text->GetEntity().GetComponent<engine::UiRect>()->SetLayout(engine::RectLayout::FromOffsets(
      {0.0f, 0.62f}, {1.0f, 1.0f}, {16.0f, 0.0f}, {-16.0f, -12.0f}));
  stats_ = panel.text;
  engine::Entity* graph = MakeBox(world, panel.box, "Graph", {0.02f, 0.50f}, {0.98f, 0.61f});
  auto* back = graph->AddComponent<engine::Image>();
  back->color = engine::Color{0.12f, 0.14f, 0.20f, 1.0f};
  back->raycastTarget = false;
  // A bar's index is its place on the graph from left to right, not a slot of the frame ring. The
  // bars start with no size and get their shape from UpdateGraph.
  for (int i = 0; i < GRAPH_FRAMES; ++i) {
    engine::Entity* bar = MakeBox(world, graph, "Bar", {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* image = bar->AddComponent<engine::Image>();
    image->raycastTarget = false;
    bars_.emplace_back(image);
  }
  keysLeft_ = MakeText(world, panel.box, {0.02f, 0.0f}, {0.5f, 0.49f}, 20);
  keysRight_ = MakeText(world, panel.box, {0.51f, 0.0f}, {0.99f, 0.49f}, 20);
}

void DevOverlay::BetweenFrames(engine::World& world, double nowSeconds) {
  // Recording comes before the visibility test so that the graph already has a history when the
  // panel is opened. Unscaled time is used so that slowing or pausing the game does not distort
  // the figures.
  frameMs_[static_cast<size_t>(next_)] = world.Time().UnscaledDeltaTime() * 1000.0f;
  next_ = (next_ + 1) % GRAPH_FRAMES;
  // Counts the filled slots and stops at the ring's size, after which new frames overwrite the
  // oldest.
  recorded_ = std::min(recorded_ + 1, GRAPH_FRAMES);
  if (!Visible()) {
    return;
  }
  UpdateGraph();
  // The second test covers a clock that has jumped back; without it the texts would stand still
  // until the time caught up.
  if (nowSeconds - lastText_ >= TEXT_REFRESH_SECONDS || nowSeconds < lastText_) {
    lastText_ = nowSeconds;
    UpdateTexts(world);
  }
}

void DevOverlay::UpdateGraph() {
  const float width = 1.0f / GRAPH_FRAMES;
  for (int i = 0; i < GRAPH_FRAMES; ++i) {
    engine::Image* bar = bars_[static_cast<size_t>(i)].Get();
    if (!bar) {
      continue;
    }
    // Oldest on the left, the latest frame on the right.
    const int age = GRAPH_FRAMES - 1 - i;
    const bool has = age < recorded_;
    // `next_` is the slot to be written next, so the latest frame lies one before it. In a ring of
    // 4 with `next_` at 1, age 0 reads slot 0, and age 2 gives (1 - 1 - 2 + 8) % 4 = slot 2. The
    // added multiple keeps the left side of % from going negative.
    const float ms =
        has ? frameMs_[static_cast<size_t>((next_ - 1 - age + 2 * GRAPH_FRAMES) % GRAPH_FRAMES)]
            : 0.0f;
    auto* rect = bar->GetEntity().GetComponent<engine::UiRect>();
    rect->anchorMin = {i * width, 0.0f};
    // Each bar fills four fifths of its slot, which leaves a gap to the next. The clamp keeps a
    // frame longer than GRAPH_TOP_MS at full height instead of running out of the graph.
    rect->anchorMax = {(i + 0.8f) * width, std::clamp(ms / GRAPH_TOP_MS, 0.0f, 1.0f)};
    // A frame of 16.7 ms (60 per second) is green, one of 33.3 ms (30 per second) yellow and one
    // of 40 ms red. Places with no frame yet have zero height, so their colour does not matter.
    bar->color = ms <= 17.5f   ? engine::Color{0.30f, 0.85f, 0.40f, 1.0f}
                 : ms <= 34.0f ? engine::Color{0.95f, 0.80f, 0.25f, 1.0f}
                               : engine::Color{0.95f, 0.30f, 0.25f, 1.0f};
  }
}

// Kept whole: one overlay line per figure, each with its own unit and fallback.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void DevOverlay::UpdateTexts(engine::World& world) {
  float sum = 0.0f;
  float worst = 0.0f;
  // The order of frames does not matter for a sum and a maximum, so the slots are read without
  // unwinding the ring.
  for (int i = 0; i < recorded_; ++i) {
    sum += frameMs_[static_cast<size_t>(i)];
    worst = std::max(worst, frameMs_[static_cast<size_t>(i)]);
  }
  // Adding GRAPH_FRAMES handles `next_` at 0, where the latest frame is in the last slot.
  const float latest = frameMs_[static_cast<size_t>((next_ - 1 + GRAPH_FRAMES) % GRAPH_FRAMES)];
  std::string s = "F3 developer overlay   scene " + world.Scenes().ActiveSceneName() + "\n";
  s += "frame " + Fixed(latest, 1) + " ms   mean " + Fixed(recorded_ ? sum / recorded_ : 0.0f, 1) +
       "   worst " + Fixed(worst, 1) + " (last " + std::to_string(recorded_) +
       " frames, graph top " + Fixed(GRAPH_TOP_MS, 0) + " ms)\n";
  // Without a render system this line is simply left out.
  if (const auto* render = world.GetSystem<engine::RenderSystem>()) {
    const engine::DrawStats& d = render->LastStats();
    s += "draw calls " + std::to_string(d.drawCalls + d.overlayDrawCalls) + " (3D " +
         std::to_string(d.drawCalls) + ", UI " + std::to_string(d.overlayDrawCalls) + "), " +
         std::to_string(d.instances) + " instances, " + std::to_string(d.triangles) +
         " triangles\n";
  }

  // Active top-level objects by name, and the pools' members in use.
  std::map<std::string, int> kinds;
  std::string pools;
  int poolCount = 0;
  int active = 0;
  for (engine::Entity* e : world.Entities()) {
    // Children are skipped because they belong to a top-level object; a pool's members are counted
    // through the pool below.
    if (e->GetTransform().Parent() || e->IsDestroyed()) {
      continue;
    }
    const std::string& name = e->Name();
    // rfind with position 0 tests for a prefix without searching the rest of the name. The prefix
    // is 7 characters long, which is what substr(7) removes further down.
    if (name.rfind("[POOL] ", 0) == 0) {
      int used = 0;
      const auto& members = e->GetTransform().Children();
      // Members in use count among the active objects under their own names, while the pool object
      // itself is not counted. The size shown after the slash includes the idle ones.
      for (const engine::Entity* m : members) {
        if (!m->IsActive()) {
          continue;
        }
        ++used;
        ++active;
        ++kinds[m->Name()];
      }
      // Four pools go on a line: the counter starts a new one at 0, 4, 8 and so on.
      pools += (poolCount++ % 4 == 0 ? "\n  " : ",  ") + name.substr(7) + " " +
               std::to_string(used) + "/" + std::to_string(members.size());
      continue;
    }
    // The overlay's own objects are left out so that opening it does not change the count.
    if (!e->IsActive() || name.rfind("[DEV]", 0) == 0) {
      continue;
    }
    ++active;
    ++kinds[name];
  }
  // The map delivers names in alphabetical order and the stable sort keeps that order among equal
  // counts, so ties do not swap places between refreshes.
  std::vector<std::pair<std::string, int>> sorted(kinds.begin(), kinds.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  s += "active objects " + std::to_string(active) + ":";
  for (size_t i = 0; i < sorted.size() && i < KINDS_SHOWN; ++i) {
    s += (i % 4 == 0 ? "\n  " : ",  ") + sorted[i].first + " " + std::to_string(sorted[i].second);
  }
  s += "\npools (in use / size):" + (pools.empty() ? std::string("\n  none") : pools);
  if (engine::Text* stats = stats_.Get()) {
    stats->SetText(s);
  }

  std::string left, right;
  const std::vector<engine::StoreEntry> keys = engine::Store::HasCurrent()
                                                   ? engine::Store::Current().Keys()
                                                   : std::vector<engine::StoreEntry>{};
  left = "save: " + std::to_string(keys.size()) + " keys\n";
  // The heading takes one line of the left column, so that holds 43 keys and the right one 44, or
  // 87 in all. With 88 or more, the right column ends in the "and more" line.
  for (size_t i = 0; i < keys.size() && i < 2 * KEYS_PER_COLUMN - 1; ++i) {
    std::string& column = i + 1 < KEYS_PER_COLUMN ? left : right;
    column += Shortened(keys[i].key) + " = " + ValueText(keys[i].value) + "\n";
  }
  if (keys.size() > 2 * KEYS_PER_COLUMN - 1) {
    right += "... and more\n";
  }
  if (engine::Text* t = keysLeft_.Get()) {
    t->SetText(left);
  }
  if (engine::Text* t = keysRight_.Get()) {
    t->SetText(right);
  }
}

}  // namespace app
