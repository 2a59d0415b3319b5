/*
 * Files bodies as bounding spheres in two bucketed grids and one plain list, and gathers
 * candidates from them for sphere queries. Place, Move and Remove change the lists through File,
 * Unfile and Refile, while `entries_` remembers for each body which list holds it and at what
 * slot. A grid's items stay sorted by bucket, with `start` as the offsets, so a change must shift
 * the later offsets and renumber the items it moved before anything else reads them. QuerySphere
 * relies on the column bounds and widest reach, which only grow while a grid holds items.
 */
#include "engine/physics/body_grid.h"

#include <cassert>

namespace engine {

// `to` is included. The size check also covers callers that pass size() - 1 for a list just
// emptied, which wraps to the largest value.
void BodyGrid::Renumber(const std::vector<Item>& list, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i <= to && i < list.size(); ++i) {
    entries_[list[i].index].slot = static_cast<std::uint32_t>(i);
  }
}

// The body must not be filed already and its entry must exist. Reach decides the grid: up to 1
// goes to fine, up to 8 to coarse, so a radius of exactly 1 goes to coarse once slack is added. A
// NaN centre fails Near and lands in the wide list.
void BodyGrid::File(Item item) {
  Entry& e = entries_[item.index];
  const glm::vec3& c = item.center;
  const bool near = Near(c.x) && Near(c.z);
  if (near && item.reach <= fine_.MaxRadius()) {
    e.where = FINE;
  } else if (near && item.reach <= coarse_.MaxRadius()) {
    e.where = COARSE;
  } else {
    e.where = WIDE;
    e.slot = static_cast<std::uint32_t>(wide_.size());
    wide_.push_back(item);
    return;
  }
  Level& level = LevelOf(e.where);
  item.x = level.Column(c.x);
  item.z = level.Column(c.z);
  // Removal never shrinks the bounds or the widest reach, so the first item filed into an empty
  // grid starts them afresh.
  if (level.items.empty()) {
    level.minX = level.maxX = item.x;
    level.minZ = level.maxZ = item.z;
    level.widest = item.reach;
  } else {
    level.Use(item.x, item.z);
    level.widest = std::max(level.widest, item.reach);
  }
  // At the end of its bucket; the buckets after it start one later.
  const std::uint32_t bucket = level.Bucket(item.x, item.z);
  const std::uint32_t at = level.start[bucket + 1];
  level.items.insert(level.items.begin() + at, item);
  for (std::size_t b = bucket + 1; b < level.start.size(); ++b) {
    ++level.start[b];
  }
  Renumber(level.items, at, level.items.size() - 1);
}

// The wide list has no order, so its last item fills the gap; a grid must keep its bucket order,
// so the later items close up instead.
BodyGrid::Item BodyGrid::Unfile(Entry& e) {
  std::vector<Item>& list = ListOf(e);
  const Item item = list[e.slot];
  if (e.where == WIDE) {
    if (e.slot + 1 != list.size()) {
      list[e.slot] = list.back();
      entries_[list[e.slot].index].slot = e.slot;
    }
    list.pop_back();
  } else {
    Level& level = LevelOf(e.where);
    list.erase(list.begin() + e.slot);
    for (std::size_t b = level.Bucket(item.x, item.z) + 1; b < level.start.size(); ++b) {
      --level.start[b];
    }
    Renumber(list, e.slot, list.size() - 1);
  }
  e.where = NOWHERE;
  return item;
}

// Rotates only the stretch between the two buckets, leaving items outside it alone. Equal buckets
// (fine columns 0 and 32, say) need just the new column numbers.
void BodyGrid::Refile(Level& level, Entry& e, int x, int z) {
  Item& item = level.items[e.slot];
  const std::uint32_t from = level.Bucket(item.x, item.z);
  const std::uint32_t to = level.Bucket(x, z);
  // Written before the rotation, after which this reference names a different item.
  item.x = x;
  item.z = z;
  level.Use(x, z);
  const auto begin = level.items.begin();
  const std::uint32_t at = e.slot;
  // With start = 0, 2, 4, 5, 7, moving slot 2 from bucket 1 to bucket 3 gives last = 4: slots 3
  // and 4 move to 2 and 3, the item lands in 4, and start becomes 0, 2, 3, 4, 7.
  if (from < to) {
    // The items up to the new bucket's start shift down by one; the item becomes its first.
    const std::uint32_t last = level.start[to] - 1;
    std::rotate(begin + at, begin + at + 1, begin + last + 1);
    for (std::uint32_t b = from + 1; b <= to; ++b) {
      --level.start[b];
    }
    Renumber(level.items, at, last);
  } else if (to < from) {
    // The items from the new bucket's end shift up by one; the item becomes its last.
    const std::uint32_t first = level.start[to + 1];
    std::rotate(begin + first, begin + at, begin + at + 1);
    for (std::uint32_t b = to + 1; b <= from; ++b) {
      ++level.start[b];
    }
    Renumber(level.items, first, at);
  }
}

bool BodyGrid::Clip(const Level& level, const glm::vec3& origin, const glm::vec3& direction,
                    float length, float expand, float& from, float& to) {
  from = 0.0f;
  to = length;
  // Column n covers n to n + 1 cells, hence the + 1 on the high side.
  const float low[2] = {static_cast<float>(level.minX) * level.cell - expand,
                        static_cast<float>(level.minZ) * level.cell - expand};
  const float high[2] = {static_cast<float>(level.maxX + 1) * level.cell + expand,
                         static_cast<float>(level.maxZ + 1) * level.cell + expand};
  const float o[2] = {origin.x, origin.z};
  const float d[2] = {direction.x, direction.z};
  for (int i = 0; i < 2; ++i) {
    // A ray parallel to these sides never crosses them, and dividing would give infinity or NaN;
    // it is either between them throughout or misses.
    if (d[i] == 0.0f) {
      if (o[i] < low[i] || o[i] > high[i]) {
        return false;
      }
      continue;
    }
    const float ta = (low[i] - o[i]) / d[i];
    const float tb = (high[i] - o[i]) / d[i];
    // A negative direction swaps the two crossings, so min and max sort them. Sides at -1 and 9
    // seen from -5 along +1 give 4 and 14.
    from = std::max(from, std::min(ta, tb));
    to = std::min(to, std::max(ta, tb));
  }
  return from <= to;
}

void BodyGrid::Place(std::uint32_t index, const glm::vec3& center, float radius, float inner,
                     LayerSet layers) {
  // Taking the body out first keeps it from being filed twice, and leaves it out when it has no
  // layers.
  Remove(index);
  if (layers == 0) {
    return;
  }
  if (index >= entries_.size()) {
    entries_.resize(index + 1);
  }
  // Kept without slack, because Move works the slack out again for each new centre.
  entries_[index].radius = radius;
  entries_[index].inner = inner;
  // An inner radius of 0 turns negative here, so Test never reports such a body as sure. File
  // fills in the two column zeros.
  File({center, radius + Slack(center, radius), inner - Slack(center, inner), layers, index, 0, 0});
}

void BodyGrid::Move(std::uint32_t index, const glm::vec3& center) {
  if (index >= entries_.size() || entries_[index].where == NOWHERE) {
    return;
  }
  Entry& e = entries_[index];
  Item& item = ListOf(e)[e.slot];
  item.reach = e.radius + Slack(center, e.radius);
  item.sure = e.inner - Slack(center, e.inner);
  item.center = center;
  if (e.where != WIDE) {
    // Most moves stay in their column, and nearly all in their grid.
    Level& level = LevelOf(e.where);
    // The item stays only if File would pick this same grid; slack grows with distance from the
    // origin, so a move alone can change the answer.
    if (Near(center.x) && Near(center.z) && item.reach <= level.MaxRadius() &&
        (e.where == FINE || item.reach > fine_.MaxRadius())) {
      level.widest = std::max(level.widest, item.reach);
      const int x = level.Column(center.x);
      const int z = level.Column(center.z);
      if (x != item.x || z != item.z) {
        Refile(level, e, x, z);
      }
      return;
    }
  }
  // The item already carries its new centre and reach, so refiling the returned copy is enough.
  File(Unfile(e));
}

void BodyGrid::Remove(std::uint32_t index) {
  if (index < entries_.size() && entries_[index].where != NOWHERE) {
    Unfile(entries_[index]);
  }
}

// Kept whole: the grid walk: rows, columns and bodies in one tight loop on purpose.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
std::size_t BodyGrid::QuerySphere(const glm::vec3& center, float radius, LayerSet mask,
                                  std::vector<std::uint32_t>& found) const {
  // Each body is kept at most once; every test writes one past those kept.
  const std::size_t most = wide_.size() + fine_.items.size() + coarse_.items.size() + 1;
  // Only grows, so the returned count, not the vector's size, tells how many entries are valid.
  if (found.size() < most) {
    found.resize(most);
  }
  std::uint32_t* const first = found.data();
  std::uint32_t* out = first;
  const SphereTest test{center, radius, Slack(center, radius), mask};
  for (const Item& item : wide_) {
    out = Test(item, test, true, out);
  }
  // The columns within reach, per grid, unless they outnumber the bodies.
  float expand[2];
  bool walk = Near(center.x) && Near(center.z) && Near(radius);
  const Level* levels[2] = {&fine_, &coarse_};
  for (int i = 0; i < 2; ++i) {
    const Level& level = *levels[i];
    // A body's centre can lie this far from the query's centre and still touch it, since no item
    // here reaches further than `widest`.
    expand[i] = radius + level.widest + Slack(center, radius + level.Extent());
    // An upper estimate of columns per axis. In the fine grid an expand of 5.5 gives 7.5, about 56
    // columns, so walking needs at least 41 items. One grid failing sends both to the full scan.
    const float side = 2.0f * expand[i] / level.cell + 2.0f;
    walk =
        walk && (level.items.empty() || side * side <= static_cast<float>(level.items.size() + 16));
  }
  for (int i = 0; i < 2; ++i) {
    const Level& level = *levels[i];
    if (!walk) {
      for (const Item& item : level.items) {
        out = Test(item, test, true, out);
      }
      continue;
    }
    if (level.items.empty()) {
      continue;
    }
    // Only the columns in use, and of each row only those within reach of the centre.
    const float reach = expand[i];
    const int x0 = std::max(level.minX, level.Column(center.x - reach));
    const int x1 = std::min(level.maxX, level.Column(center.x + reach));
    // Columns a whole side apart share buckets: where the query spans that many, an item is
    // taken only in its own column, so that it is written once.
    const int side = static_cast<int>(level.sideMask) + 1;
    const bool wraps = x1 - x0 + 1 >= side ||
                       level.Column(center.z + reach) - level.Column(center.z - reach) + 1 >= side;
    for (int x = x0; x <= x1; ++x) {
      const float left = static_cast<float>(x) * level.cell;
      const float dx = std::max({0.0f, left - center.x, center.x - (left + level.cell)});
      // Half the chord that the reach circle cuts from this row: reach 5 at dx 3 leaves 4 either
      // way. The max keeps rounding from handing sqrt a negative number.
      const float half = std::sqrt(std::max(0.0f, reach * reach - dx * dx));
      const int z0 = std::max(level.minZ, level.Column(center.z - half));
      const int z1 = std::min(level.maxZ, level.Column(center.z + half));
      if (z0 <= z1) {
        level.ForRow(x, z0, z1, [&](std::uint32_t from, std::uint32_t to) {
          for (std::uint32_t k = from; k < to; ++k) {
            const Item& item = level.items[k];
            // Without wrapping no bucket is read twice, so an item from a column sharing the
            // bucket may pass on to the distance test.
            const bool own = !wraps || ((item.x == x) & (item.z >= z0) & (item.z <= z1));
            out = Test(item, test, own, out);
          }
        });
      }
    }
  }
  assert(out < first + most);
  return static_cast<std::size_t>(out - first);
}

}  // namespace engine
