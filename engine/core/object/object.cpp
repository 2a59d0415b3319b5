/*
 * Numbers objects from one counter shared by entities and components, starting at 1.
 */
#include "engine/core/object/object.h"

namespace engine {

namespace {
std::uint64_t nextObjectId = 1;
}

Object::Object() : objectId_(nextObjectId++) {}

}  // namespace engine
