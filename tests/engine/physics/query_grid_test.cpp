// Queries find their candidates through a grid of body bounds. These runs change a world at
// random (bodies made, destroyed, teleported, flung, resized, put on other layers, made inert)
// and check after each change that every query gives exactly what testing every body gives.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/body_grid.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_queries.h"

namespace engine {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

class RandomWorld {
 public:
  explicit RandomWorld(unsigned seed) : rng_(seed) {}

  PhysicsWorld world;
  bool small = false;  // every shape fits the fine columns

  float Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(rng_);
  }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }
  bool Chance(float p) { return Uniform(0, 1) < p; }

  // Most bodies are small and near the field; some are tiny, some span many columns, some sit
  // exactly on column edges, a few are very far away.
  glm::vec3 Place() {
    if (Chance(0.03f)) {
      return {Uniform(-1, 1) * 3e7f, Uniform(-5, 5), Uniform(-1, 1) * 3e7f};
    }
    glm::vec3 p{Uniform(-25, 25), Uniform(-2, 6), Uniform(-25, 25)};
    if (Chance(0.15f)) {
      p.x = 2.0f * std::round(p.x / 2.0f);
      p.z = 16.0f * std::round(p.z / 16.0f);
    }
    return p;
  }

  // How far a shape reaches from its centre: mostly small, often right about the widest body
  // of the fine or of the coarse columns, sometimes tiny (below the smallest extent) or huge.
  float Reach() {
    if (small) {
      return Uniform(0.05f, 0.9f);
    }
    switch (Pick(8)) {
      case 0:
        return Uniform(0, 2e-4f);
      case 1:
      case 2:
        return Uniform(0.8f, 1.4f);
      case 3:
        return Uniform(7, 10);
      case 4:
        return Chance(0.5f) ? Uniform(1, 12) : Uniform(20, 60);
      default:
        return Uniform(0.05f, 0.9f);
    }
  }

  ShapeDesc Shape() {
    ShapeDesc s;
    s.kind = static_cast<ShapeKind>(Pick(3));
    const float reach = Reach();
    const glm::vec3 aspect = glm::normalize(glm::vec3(Uniform(0.1f, 1), Uniform(0.1f, 1), 1));
    s.size = aspect * reach * 2.0f;
    s.radius = s.kind == ShapeKind::Capsule ? reach * Uniform(0.2f, 1) : reach;
    s.height = 2.0f * reach;
    s.order = nextOrder_++;
    s.user = reinterpret_cast<void*>(static_cast<std::uintptr_t>(s.order));
    return s;
  }

  // Mostly new shapes; some come back from bodies that are gone, as pooled colliders do, so
  // that their order keys fall between those of the shapes in the world.
  std::vector<ShapeDesc> Shapes() {
    std::vector<ShapeDesc> shapes;
    const int count = Chance(0.08f) ? 0 : (Chance(0.2f) ? 2 + Pick(2) : 1);
    for (int i = 0; i < count; ++i) {
      if (!retired_.empty() && Chance(0.3f)) {
        const std::size_t j = static_cast<std::size_t>(Pick(static_cast<int>(retired_.size())));
        shapes.push_back(retired_[j]);
        retired_.erase(retired_.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        shapes.push_back(Shape());
      }
      if (count > 1 || Chance(0.3f)) {
        shapes.back().center = {Uniform(-3, 3), Uniform(-1, 1), Uniform(-3, 3)};
      }
    }
    return shapes;
  }

  int Layer() {
    static const int layers[] = {0, 1, 2, 3, 31, 40};
    return layers[Pick(6)];
  }

  glm::quat Turn() {
    return glm::normalize(
        glm::quat(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
  }

  glm::vec3 Fling() {
    const float speed = Chance(0.3f) ? 150.0f : 8.0f;
    return {Uniform(-speed, speed), Uniform(-speed, speed), Uniform(-speed, speed)};
  }

  void Create() { CreateAt(Place()); }

  void CreateAt(const glm::vec3& position) {
    BodyDesc d;
    d.shapes = Shapes();
    d.position = position;
    d.rotation = Turn();
    d.motion = static_cast<BodyMotion>(Pick(3));
    d.hasGravity = Chance(0.5f);
    d.linearVelocity = Fling();
    d.layer = Layer();
    d.user = &live_;
    d.key = nextOrder_++;
    live_.push_back(world.CreateBody(d));
    bounds_.push_back(Bound(d.shapes));
    shapes_.push_back(d.shapes);
  }

  // Where a body's shapes are and how far they reach, to aim queries at its edge.
  struct Bounds {
    glm::vec3 center;  // in the body's frame
    float radius;
  };
  static Bounds Bound(const std::vector<ShapeDesc>& shapes) {
    if (shapes.size() == 1) {
      return {shapes[0].center, BoundingRadius(shapes[0])};
    }
    float radius = 0.0f;
    for (const ShapeDesc& s : shapes) {
      radius = std::max(radius, glm::length(s.center) + BoundingRadius(s));
    }
    return {glm::vec3(0.0f), radius};
  }

  // One random change to the world.
  void Change() {
    if (live_.empty() || Chance(0.25f)) {
      Create();
      return;
    }
    const std::size_t i = static_cast<std::size_t>(Pick(static_cast<int>(live_.size())));
    const BodyId id = live_[i];
    switch (Pick(8)) {
      case 0:
        world.DestroyBody(id);
        Retire(shapes_[i]);
        live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
        bounds_.erase(bounds_.begin() + static_cast<std::ptrdiff_t>(i));
        shapes_.erase(shapes_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      case 1: {
        const std::vector<ShapeDesc> shapes = Shapes();
        world.SetShapes(id, shapes);
        bounds_[i] = Bound(shapes);
        Retire(shapes_[i]);
        shapes_[i] = shapes;
        break;
      }
      case 2:
        world.SetLayer(id, Layer());
        break;
      case 3:
        world.SetMotion(id, static_cast<BodyMotion>(Pick(3)));
        break;
      case 4:
        world.SetLinearVelocity(id, Fling());
        break;
      case 5:
        world.Sleep(id);
        break;
      case 6:
        world.SetLayerCollision(Pick(4), Pick(4), Chance(0.5f));
        break;
      default:
        world.SetPose(id, Chance(0.5f) ? Place() : world.Position(id) + glm::vec3(0.3f, 0, -0.2f),
                      Turn());
        break;
    }
  }

  // Near a body (so that queries graze it), or anywhere. Rays start and aim near the field:
  // a ray that passes millions of units from where it starts leaves too few digits for the
  // exact tests of the shapes it passes, and testing every body then finds noise.
  glm::vec3 QueryPoint(bool far) {
    if (Chance(0.5f)) {
      return SomeBody(far).center + glm::vec3(Uniform(-3, 3), Uniform(-1, 1), Uniform(-3, 3));
    }
    switch (Pick(12)) {
      case 0:
        return {NaN, 0, 0};
      case 1:
        if (far) {
          return {Uniform(-1, 1) * 3e7f, 0, Uniform(-1, 1) * 3e7f};
        }
        [[fallthrough]];
      case 2:
        return {2.0f * static_cast<float>(Pick(40) - 20), Uniform(-2, 6), 16.0f * Uniform(-2, 2)};
      default:
        return {Uniform(-50, 50), Uniform(-3, 8), Uniform(-50, 50)};
    }
  }

  float QueryRadius() {
    static const float special[] = {0.0f, INF, NaN, -1.0f, 300.0f, 1e-6f};
    return Chance(0.15f) ? special[Pick(6)] : Uniform(0, Chance(0.5f) ? 3.0f : 15.0f);
  }

  // The bounds of a body in the world.
  Bounds SomeBody(bool far) {
    for (int tries = 0; tries < 10 && !live_.empty(); ++tries) {
      const std::size_t i = static_cast<std::size_t>(Pick(static_cast<int>(live_.size())));
      const glm::vec3 p = world.Position(live_[i]) + world.Rotation(live_[i]) * bounds_[i].center;
      if (far || glm::length(p) < 1000.0f) {
        return {p, bounds_[i].radius};
      }
    }
    return {glm::vec3(0.0f), 0.0f};
  }

  glm::vec3 Around() {
    return glm::normalize(glm::vec3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)) +
                          glm::vec3(1e-3f, 0, 0));
  }

  // A sphere whose surface passes close to a body's bounds, or a random one.
  void Sphere(glm::vec3& center, float& radius) {
    if (Chance(0.6f)) {
      const Bounds b = SomeBody(true);
      center = b.center + Around() * Uniform(0, 6);
      radius = std::max(0.0f, glm::length(center - b.center) - b.radius + Uniform(-0.05f, 0.05f));
      return;
    }
    center = QueryPoint(true);
    radius = QueryRadius();
  }

  // A ray that passes close to the edge of a body's bounds, or a random one.
  void Ray(glm::vec3& origin, glm::vec3& direction) {
    if (Chance(0.5f)) {
      const Bounds b = SomeBody(false);
      origin = b.center + Around() * Uniform(2, 30);
      glm::vec3 side = glm::cross(b.center - origin, Around());
      side = glm::length(side) > 0.0f ? glm::normalize(side) : glm::vec3(0, 1, 0);
      direction = b.center + side * b.radius * Uniform(0.9f, 1.02f) - origin;
      return;
    }
    origin = QueryPoint(false);
    direction = Direction(origin);
  }

  // Toward about where a body is, or a random way.
  glm::vec3 Direction(const glm::vec3& from) {
    if (Chance(0.5f)) {
      return SomeBody(false).center + glm::vec3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)) -
             from;
    }
    switch (Pick(10)) {
      case 0:
        return {0, -1, 0};
      case 1:
        return {1, 0, 0};
      case 2:
        return {0, 0, -2};
      case 3:
        return {0, 0, 0};
      case 4:
        return {1, 0, 1};  // through column corners
      default:
        return {Uniform(-1, 1), Uniform(-0.5f, 0.5f), Uniform(-1, 1)};
    }
  }

  float RayLength() {
    static const float lengths[] = {INF, 0.0f, 5.0f, 60.0f, 1e9f};
    return Chance(0.4f) ? lengths[Pick(5)] : Uniform(0, 100);
  }

  LayerSet Mask() {
    static const LayerSet masks[] = {ALL_LAYERS, LayerBit(0), LayerBit(1) | LayerBit(3),
                                     LayerBit(31), 0};
    return masks[Pick(5)];
  }

 private:
  std::mt19937 rng_;
  std::uint64_t nextOrder_ = 1;
  std::vector<BodyId> live_;
  std::vector<Bounds> bounds_;
  std::vector<std::vector<ShapeDesc>> shapes_;
  std::vector<ShapeDesc> retired_;  // shapes of no live body

  void Retire(const std::vector<ShapeDesc>& shapes) {
    retired_.insert(retired_.end(), shapes.begin(), shapes.end());
  }
};

std::string Describe(const std::vector<QueryHit>& hits) {
  std::ostringstream out;
  for (const QueryHit& h : hits) {
    out << h.order << "@" << h.distance << " ";
  }
  return out.str();
}

// The very same bits (a degenerate hit's normal is not a number on both sides).
template <class T>
bool Bitwise(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Same shapes in the same order, and for rays the very same numbers.
void ExpectSame(const std::vector<QueryHit>& grid, const std::vector<QueryHit>& every) {
  ASSERT_EQ(grid.size(), every.size())
      << "grid: " << Describe(grid) << "\nevery body: " << Describe(every);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    EXPECT_EQ(grid[i].order, every[i].order) << i;
    EXPECT_EQ(grid[i].shape, every[i].shape) << i;
    EXPECT_EQ(grid[i].body, every[i].body) << i;
    EXPECT_TRUE(Bitwise(grid[i].distance, every[i].distance)) << i;
    EXPECT_TRUE(Bitwise(grid[i].point, every[i].point)) << i;
    EXPECT_TRUE(Bitwise(grid[i].normal, every[i].normal)) << i;
  }
}

// One sphere query through the grid and again testing every body; both must give the same
// hits. Returns how many there were.
std::size_t ExpectSameSphereHits(PhysicsWorld& world, const glm::vec3& center, float radius,
                                 LayerSet mask) {
  std::vector<QueryHit> grid;
  std::vector<QueryHit> every;
  world.SetScanEveryBody(false);
  world.QuerySphere(center, radius, mask, grid);
  world.SetScanEveryBody(true);
  world.QuerySphere(center, radius, mask, every);
  ExpectSame(grid, every);
  return grid.size();
}

class QueryGrid : public ::testing::TestWithParam<unsigned> {};

TEST_P(QueryGrid, FindsWhatTestingEveryBodyFinds) {
  RandomWorld r(GetParam());
  for (int i = 0; i < 250; ++i) {
    r.Create();
  }
  // A crowd, so that rays meet several bodies close behind each other.
  for (int i = 0; i < 150; ++i) {
    r.CreateAt({r.Uniform(-5, 5), r.Uniform(0, 2), r.Uniform(-5, 5)});
  }
  std::size_t sphereHits = 0;
  std::size_t rayHits = 0;
  std::vector<QueryHit> grid;
  std::vector<QueryHit> every;
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 12; ++i) {
      r.Change();
    }
    for (int i = r.Pick(3); i > 0; --i) {
      r.world.Step();
    }
    for (int q = 0; q < 40; ++q) {
      glm::vec3 center;
      float radius;
      r.Sphere(center, radius);
      const LayerSet mask = r.Mask();
      std::ostringstream what;
      what << "round " << round << ": sphere at " << center.x << "," << center.y << "," << center.z
           << " radius " << radius << " mask " << mask;
      SCOPED_TRACE(what.str());
      sphereHits += ExpectSameSphereHits(r.world, center, radius, mask);
    }
    for (int q = 0; q < 40; ++q) {
      glm::vec3 origin;
      glm::vec3 direction;
      r.Ray(origin, direction);
      const float length = r.RayLength();
      const LayerSet mask = r.Mask();
      std::ostringstream what;
      what << "round " << round << ": ray from " << origin.x << "," << origin.y << "," << origin.z
           << " along " << direction.x << "," << direction.y << "," << direction.z << " for "
           << length << " mask " << mask;
      SCOPED_TRACE(what.str());
      r.world.SetScanEveryBody(false);
      const auto closest = r.world.Raycast(origin, direction, length, mask);
      r.world.HitsAlongRay(origin, direction, length, mask, grid);
      r.world.SetScanEveryBody(true);
      const auto closestOfEvery = r.world.Raycast(origin, direction, length, mask);
      r.world.HitsAlongRay(origin, direction, length, mask, every);
      ExpectSame(grid, every);
      ASSERT_EQ(closest.has_value(), closestOfEvery.has_value());
      if (closest) {
        ExpectSame({*closest}, {*closestOfEvery});
        EXPECT_EQ(closest->order, every.front().order) << "the nearest of all hits";
      }
      rayHits += grid.size();
    }
  }
  // The runs are only worth something if the queries meet bodies.
  EXPECT_GT(sphereHits, 2000u);
  EXPECT_GT(rayHits, 400u);
}

// A field wider than the grid's table of buckets, crowded enough that queries reaching over
// more than a whole table's side still walk the columns: columns that share buckets must each
// be found, and once.
TEST_P(QueryGrid, WideQueriesOverACrowdedFieldFindWhatTestingEveryBodyFinds) {
  RandomWorld r(GetParam());
  r.small = true;
  for (int i = 0; i < 2000; ++i) {
    r.CreateAt({r.Uniform(-90, 90), r.Uniform(-2, 4), r.Uniform(-90, 90)});
  }
  std::size_t hits = 0;
  for (int q = 0; q < 60; ++q) {
    const glm::vec3 center{r.Uniform(-60, 60), r.Uniform(-1, 3), r.Uniform(-60, 60)};
    const float radius = r.Uniform(30, 40);
    const LayerSet mask = r.Mask();
    SCOPED_TRACE(testing::Message() << "sphere at " << center.x << "," << center.y << ","
                                    << center.z << " radius " << radius << " mask " << mask);
    hits += ExpectSameSphereHits(r.world, center, radius, mask);
    // Now and then a body leaves or comes back, and some move across the field.
    for (int i = 0; i < 5; ++i) {
      r.Change();
    }
  }
  EXPECT_GT(hits, 5000u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, QueryGrid, ::testing::Values(1u, 2u, 3u));

// The grid names each body near a sphere exactly once, also where the sphere spans more
// columns than the table has buckets along a side (so that columns share buckets).
TEST(BodyGrid, NamesEachBodyNearASphereOnce) {
  std::mt19937 rng(5);
  auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(rng);
  };
  constexpr std::uint32_t BODIES = 2000;
  constexpr float RADIUS = 0.3f;
  BodyGrid grid;
  std::vector<glm::vec3> centers;
  for (std::uint32_t i = 0; i < BODIES; ++i) {
    centers.push_back({uniform(-90, 90), uniform(-2, 2), uniform(-90, 90)});
    grid.Place(i, centers.back(), RADIUS, RADIUS, LayerBit(1));
  }
  std::vector<std::uint32_t> found;
  for (int q = 0; q < 40; ++q) {
    const glm::vec3 center{uniform(-60, 60), 0, uniform(-60, 60)};
    const float radius = q % 2 == 0 ? uniform(30, 40) : uniform(1, 10);
    const std::size_t count = grid.QuerySphere(center, radius, ALL_LAYERS, found);
    std::vector<int> times(BODIES, 0);
    for (std::size_t i = 0; i < count; ++i) {
      ++times[found[i] / 2];
    }
    for (std::uint32_t i = 0; i < BODIES; ++i) {
      const float distance = glm::length(centers[i] - center);
      if (distance <= radius + RADIUS) {
        EXPECT_EQ(times[i], 1) << "query " << q << ", body " << i;
      } else {
        EXPECT_LE(times[i], distance <= radius + RADIUS + 0.1f ? 1 : 0)
            << "query " << q << ", body " << i;
      }
    }
  }
}

}  // namespace
}  // namespace engine
