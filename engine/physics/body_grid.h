#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/layer_set.h"

namespace engine {

/// Where bodies are, for queries. Each body is a bounding sphere filed under the square column
/// (over x and z, at every height) that holds its centre, in one of two grids: small bodies in
/// fine columns, larger ones in coarse columns; bodies wider than a coarse column are kept in a
/// list of their own that every query looks at. A query looks at the columns within reach of
/// what it asks about. Columns wrap around a fixed table of buckets, so the field may be of any
/// size. Bodies are named by index (their slot in the world); the grid hands back candidates,
/// each once and in no set order: the caller makes the exact tests and orders the results.
class BodyGrid {
 public:
  /// Puts body `index` in the grid, or moves and resizes it there: `radius` holds the whole
  /// body, `inner` is that of a ball about the centre that the body wholly fills (0 for none).
  /// A body on no layer is kept out of the grid and never found.
  void Place(std::uint32_t index, const glm::vec3& center, float radius, float inner,
             LayerSet layers);
  /// Moves a body, keeping its size and layers.
  void Move(std::uint32_t index, const glm::vec3& center);
  void Remove(std::uint32_t index);

  /// Writes index × 2 + surely into `found` (grown as needed) for every body on a layer of
  /// `mask` whose bounds may meet the sphere, and returns how many it wrote; `surely` is 1 when
  /// the sphere meets the body's inner ball, so that no exact test is needed.
  std::size_t QuerySphere(const glm::vec3& center, float radius, LayerSet mask,
                          std::vector<std::uint32_t>& found) const;

  /// Hands `visit` every body on a layer of `mask` whose bounds may meet the segment from
  /// `origin` along the unit `direction` for `length`, roughly nearest first. `visit(index)`
  /// returns the distance beyond which nothing more is wanted (infinity for all); columns that
  /// lie wholly beyond it are skipped.
  template <class Visit>
  void WalkRay(const glm::vec3& origin, const glm::vec3& direction, float length, LayerSet mask,
               Visit visit) const;

 private:
  struct Item {
    glm::vec3 center;
    float reach;  // bounding radius with slack
    float sure;   // inner radius less slack
    LayerSet layers;
    std::uint32_t index;
    int x, z;  // the column (two columns may share a bucket)
  };
  struct Level {
    float cell;
    float inverse;
    std::uint32_t sideBits;
    std::uint32_t sideMask;
    // The items by bucket: those of a bucket lie from start[bucket] up to start[bucket + 1].
    // Buckets run along z first, so the columns of a row lie side by side and a query reads
    // each row's stretch in one go.
    std::vector<Item> items;
    std::vector<std::uint32_t> start;
    // Every column used since the level was last empty lies within these.
    int minX = 0, maxX = -1, minZ = 0, maxZ = -1;
    // No bounding radius filed since then was wider (slack included).
    float widest = 0.0f;
    Level(float cellSize, std::uint32_t bits)
        : cell(cellSize),
          inverse(1.0f / cellSize),
          sideBits(bits),
          sideMask((1u << bits) - 1),
          start((1u << (2 * bits)) + 1, 0) {}
    /// The largest bounding radius filed here (slack included).
    float MaxRadius() const { return cell * 0.5f; }
    /// How far from the origin the columns in use reach, along x or z.
    float Extent() const {
      return cell * static_cast<float>(std::max({-minX, maxX + 1, -minZ, maxZ + 1}));
    }
    /// floor(coordinate / cell), for coordinates within reach of the grid: the cell is a power
    /// of two, so multiplying by its inverse is exact, and truncating then stepping down below
    /// zero is the floor without a call.
    int Column(float coordinate) const {
      const float scaled = coordinate * inverse;
      const int column = static_cast<int>(scaled);
      return column - (scaled < static_cast<float>(column) ? 1 : 0);
    }
    /// Columns wrap around a square of side² buckets: neighbours never share one, and only
    /// columns a whole side apart do.
    std::uint32_t Bucket(int x, int z) const {
      return ((static_cast<std::uint32_t>(x) & sideMask) << sideBits) |
             (static_cast<std::uint32_t>(z) & sideMask);
    }
    /// Calls run(from, to) for the stretches of items that hold the columns (x, z0) to
    /// (x, z1): one, or two where the stretch wraps around the row's end. They may hold other
    /// columns too, a whole side away.
    template <class Run>
    void ForRow(int x, int z0, int z1, Run run) const {
      const std::uint32_t row = (static_cast<std::uint32_t>(x) & sideMask) << sideBits;
      const std::uint32_t first = static_cast<std::uint32_t>(z0) & sideMask;
      const std::uint32_t last = static_cast<std::uint32_t>(z1) & sideMask;
      if (z1 - z0 >= static_cast<int>(sideMask)) {
        run(start[row], start[row + sideMask + 1]);
      } else if (first <= last) {
        run(start[row | first], start[(row | last) + 1]);
      } else {
        run(start[row | first], start[row + sideMask + 1]);
        run(start[row], start[(row | last) + 1]);
      }
    }
    /// Calls look(item) for each item filed in the columns (x, z0) to (x, z1).
    template <class Look>
    void VisitRow(int x, int z0, int z1, Look& look) const {
      ForRow(x, z0, z1, [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t i = from; i < to; ++i) {
          const Item& item = items[i];
          if (item.x == x && item.z >= z0 && item.z <= z1) {
            look(item);
          }
        }
      });
    }
    /// Widens the columns in use to hold (x, z).
    void Use(int x, int z) {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minZ = std::min(minZ, z);
      maxZ = std::max(maxZ, z);
    }
  };
  // Where a body is filed.
  enum Where : std::uint8_t { FINE = 0, COARSE = 1, WIDE = 2, NOWHERE = 3 };
  struct Entry {
    Where where = NOWHERE;
    std::uint32_t slot = 0;  // in the level's items or in the wide list
    float radius = 0.0f;
    float inner = 0.0f;
  };

  // Coordinates beyond this are not walked in columns: such bodies are kept in the wide list
  // and such queries look at every body.
  static constexpr float FAR = 1e6f;

  /// Bounds are widened by this much so that rounding, in the exact tests or in finding
  /// columns, never loses a body: more than the rounding of any sum or product of numbers of
  /// these sizes.
  static float Slack(const glm::vec3& center, float radius) {
    return 1e-3f + 1e-5f * (std::abs(center.x) + std::abs(center.y) + std::abs(center.z) + radius);
  }
  static bool Near(float v) { return std::abs(v) < FAR; }
  static bool NearSegment(const Item& item, const glm::vec3& origin, const glm::vec3& direction,
                          float length, float slack) {
    const glm::vec3 m = item.center - origin;
    const float t = std::clamp(glm::dot(m, direction), 0.0f, length);
    const glm::vec3 away = m - direction * t;
    const float reach = item.reach + slack;
    return glm::dot(away, away) <= reach * reach;
  }

  /// What a sphere query tests each item against.
  struct SphereTest {
    glm::vec3 center;
    float radius;
    float slack;
    LayerSet mask;
  };
  /// Writes the item's index × 2 + surely at `out` and returns where the next goes: one past
  /// it if the sphere may meet the item (and `keep`), else `out` again. No branches, so a query
  /// pays nothing for guessing wrong which items it finds.
  static std::uint32_t* Test(const Item& item, const SphereTest& s, bool keep, std::uint32_t* out) {
    const glm::vec3 d = item.center - s.center;
    const float distance2 = glm::dot(d, d);
    const float reach = item.reach + s.radius + s.slack;
    // Well inside the inner ball's reach, rounding cannot turn the exact test.
    const float sure = item.sure + s.radius - s.slack;
    const bool surely = (item.sure > 0.0f) & (sure > 0.0f) & (distance2 <= sure * sure);
    const bool hit = keep & ((item.layers & s.mask) != 0) & (distance2 <= reach * reach);
    *out = item.index * 2 + static_cast<std::uint32_t>(surely);
    return out + static_cast<std::ptrdiff_t>(hit);
  }

  Level& LevelOf(Where where) { return where == FINE ? fine_ : coarse_; }
  std::vector<Item>& ListOf(const Entry& e) {
    return e.where == WIDE ? wide_ : LevelOf(e.where).items;
  }
  /// Files an item where its size and centre say.
  void File(Item item);
  /// Takes an item out of its list, keeping the entries of the items after it right.
  Item Unfile(Entry& e);
  /// Moves a level's item to the bucket of column (x, z).
  void Refile(Level& level, Entry& e, int x, int z);
  /// Points the entries of the items from..to of a list back at them.
  void Renumber(const std::vector<Item>& list, std::size_t from, std::size_t to);
  /// Calls look(item) for every body in the columns.
  template <class Look>
  void VisitAll(Look& look) const {
    for (const Level* level : {&fine_, &coarse_}) {
      for (const Item& item : level->items) {
        look(item);
      }
    }
  }
  /// The part [from, to] of the segment that comes within `expand` of the level's columns in
  /// use; false when none does.
  static bool Clip(const Level& level, const glm::vec3& origin, const glm::vec3& direction,
                   float length, float expand, float& from, float& to);
  /// Visits the columns of `level` within `expand` of the segment's part [from, to], slab by
  /// slab from the origin's side; stops before a slab that lies wholly beyond `wanted`.
  template <class Look>
  static void WalkBand(const Level& level, const glm::vec3& origin, const glm::vec3& direction,
                       float from, float to, float expand, const float& wanted, Look& look);

  Level fine_{2.0f, 5};     // 32 by 32 buckets of 2 units: a field of 64 units without sharing
  Level coarse_{16.0f, 4};  // 16 by 16 buckets of 16 units
  std::vector<Item> wide_;
  std::vector<Entry> entries_;
};

template <class Look>
void BodyGrid::WalkBand(const Level& level, const glm::vec3& origin, const glm::vec3& direction,
                        float from, float to, float expand, const float& wanted, Look& look) {
  // Slabs run across the axis along which the ray moves most.
  const bool alongX = std::abs(direction.x) >= std::abs(direction.z);
  const float oa = alongX ? origin.x : origin.z;
  const float ob = alongX ? origin.z : origin.x;
  const float da = alongX ? direction.x : direction.z;
  const float db = alongX ? direction.z : direction.x;
  const int minB = alongX ? level.minZ : level.minX;
  const int maxB = alongX ? level.maxZ : level.maxX;
  const int step = da >= 0.0f ? 1 : -1;
  const float reach = static_cast<float>(step) * expand;
  const int first = level.Column(oa + da * from - reach);
  const int last = level.Column(oa + da * to + reach);
  for (int a = first;; a += step) {
    const float low = static_cast<float>(a) * level.cell - expand;
    const float high = static_cast<float>(a + 1) * level.cell + expand;
    float t0 = from;
    float t1 = to;
    if (da != 0.0f) {
      const float ta = (low - oa) / da;
      const float tb = (high - oa) / da;
      t0 = std::max(t0, std::min(ta, tb));
      t1 = std::min(t1, std::max(ta, tb));
      if (t0 > wanted) {
        return;  // this slab and all after it lie beyond what is wanted
      }
    }
    if (t0 <= t1) {
      const float b0 = ob + db * t0;
      const float b1 = ob + db * t1;
      const int bFrom = std::max(minB, level.Column(std::min(b0, b1) - expand));
      const int bTo = std::min(maxB, level.Column(std::max(b0, b1) + expand));
      if (alongX) {
        level.VisitRow(a, bFrom, bTo, look);
      } else {
        for (int b = bFrom; b <= bTo; ++b) {
          level.VisitRow(b, a, a, look);
        }
      }
    }
    if (a == last) {
      return;
    }
  }
}

template <class Visit>
void BodyGrid::WalkRay(const glm::vec3& origin, const glm::vec3& direction, float length,
                       LayerSet mask, Visit visit) const {
  // Rounding in the tests scales with the distances from the origin to the bodies, not with the
  // length of the ray.
  const float slack = Slack(origin, 0.0f);
  float wanted = length;
  // Past `wanted` only by the slack: a hit exactly there still counts.
  float stopAt = length + slack;
  auto look = [&](const Item& item) {
    if ((item.layers & mask) != 0 && NearSegment(item, origin, direction, length, slack)) {
      wanted = std::min(wanted, visit(item.index));
      stopAt = wanted + slack;
    }
  };
  for (const Item& item : wide_) {
    look(item);
  }
  const glm::vec3 end = origin + direction * length;
  bool walk = Near(origin.x) && Near(origin.z) && Near(end.x) && Near(end.z);
  struct Band {
    const Level* level;
    float expand, from, to;
    bool crosses;
  };
  Band bands[2] = {{&coarse_, 0, 0, 0, false}, {&fine_, 0, 0, 0, false}};
  for (Band& band : bands) {
    const Level& level = *band.level;
    if (!walk || level.items.empty()) {
      continue;
    }
    band.expand = level.widest + Slack(origin, level.Extent());
    band.crosses = Clip(level, origin, direction, length, band.expand, band.from, band.to);
    // Columns the band crosses: slabs along the ray, each a few columns wide.
    const float slabs = std::max(std::abs(direction.x), std::abs(direction.z)) *
                            (band.to - band.from) / level.cell +
                        4.0f;
    walk = !band.crosses || slabs * 3.0f <= static_cast<float>(level.items.size() + 16);
  }
  if (!walk) {
    // A walk longer than the list of bodies: look at each of them instead.
    VisitAll(look);
    return;
  }
  for (const Band& band : bands) {
    if (band.crosses) {
      WalkBand(*band.level, origin, direction, band.from, band.to, band.expand, stopAt, look);
    }
  }
}

}  // namespace engine
