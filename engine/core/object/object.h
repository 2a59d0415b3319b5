#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// Shared by an object and the weak handles to it; it dies with the object.
struct LifeToken {};

/// Base of Entity and Component: an identity that weak handles can outlive.
class Object {
 public:
  Object();
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the run and increasing in creation order.
  std::uint64_t ObjectId() const { return objectId_; }
  /// True once destruction was requested; the object itself goes at the end of the frame.
  bool IsDestroyed() const { return destroyRequested_; }

  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 protected:
  friend class World;
  friend class Entity;
  void MarkDestroyRequested() { destroyRequested_ = true; }

 private:
  std::uint64_t objectId_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  bool destroyRequested_ = false;
};

}  // namespace engine
