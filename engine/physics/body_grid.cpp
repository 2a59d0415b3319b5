#include "engine/physics/body_grid.h"

namespace engine {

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
  e.bucket = level.Bucket(item.x, item.z);
  if (level.count == 0) {
    level.minX = level.maxX = item.x;
    level.minZ = level.maxZ = item.z;
  } else {
    level.minX = std::min(level.minX, item.x);
    level.maxX = std::max(level.maxX, item.x);
    level.minZ = std::min(level.minZ, item.z);
    level.maxZ = std::max(level.maxZ, item.z);
  }
  std::vector<Item>& bucket = level.buckets[e.bucket];
  e.slot = static_cast<std::uint32_t>(bucket.size());
  bucket.push_back(item);
  ++level.count;
}

BodyGrid::Item BodyGrid::Unfile(Entry& e) {
  std::vector<Item>& list = ListOf(e);
  const Item item = list[e.slot];
  if (e.slot + 1 != list.size()) {
    list[e.slot] = list.back();
    entries_[list[e.slot].index].slot = e.slot;
  }
  list.pop_back();
  if (e.where != WIDE) {
    --LevelOf(e.where).count;
  }
  e.where = NOWHERE;
  return item;
}

bool BodyGrid::Clip(const Level& level, const glm::vec3& origin, const glm::vec3& direction,
                    float length, float expand, float& from, float& to) {
  from = 0.0f;
  to = length;
  const float low[2] = {static_cast<float>(level.minX) * level.cell - expand,
                        static_cast<float>(level.minZ) * level.cell - expand};
  const float high[2] = {static_cast<float>(level.maxX + 1) * level.cell + expand,
                         static_cast<float>(level.maxZ + 1) * level.cell + expand};
  const float o[2] = {origin.x, origin.z};
  const float d[2] = {direction.x, direction.z};
  for (int i = 0; i < 2; ++i) {
    if (d[i] == 0.0f) {
      if (o[i] < low[i] || o[i] > high[i]) {
        return false;
      }
      continue;
    }
    const float ta = (low[i] - o[i]) / d[i];
    const float tb = (high[i] - o[i]) / d[i];
    from = std::max(from, std::min(ta, tb));
    to = std::min(to, std::max(ta, tb));
  }
  return from <= to;
}

void BodyGrid::Place(std::uint32_t index, const glm::vec3& center, float radius, float inner,
                     LayerSet layers) {
  Remove(index);
  if (layers == 0) {
    return;
  }
  if (index >= entries_.size()) {
    entries_.resize(index + 1);
  }
  entries_[index].radius = radius;
  entries_[index].inner = inner;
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
    // Most moves stay in their column.
    const Level& level = LevelOf(e.where);
    if (Near(center.x) && Near(center.z) && level.Column(center.x) == item.x &&
        level.Column(center.z) == item.z && item.reach <= level.MaxRadius()) {
      return;
    }
  }
  File(Unfile(e));
}

void BodyGrid::Remove(std::uint32_t index) {
  if (index < entries_.size() && entries_[index].where != NOWHERE) {
    Unfile(entries_[index]);
  }
}

}  // namespace engine
