/*
 * Passes the current store's changed keys to callbacks tied to owning components. One shared
 * batch, changed_, serves the whole round, so dispatching_ makes a nested Dispatch return before
 * it can refill it.
 */
#include "engine/store/store_listeners.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/object/component.h"
#include "engine/core/scene/world.h"
#include "engine/store/store.h"

namespace engine {

void StoreListeners::Listen(Component& owner, OnChanged onChanged) {
  listeners_.push_back({Ref<Component>(&owner), std::move(onChanged)});
}

void StoreListeners::Dispatch() {
  if (dispatching_ || !Store::HasCurrent()) {
    return;
  }
  Store::Current().TakeChanges(changed_);
  if (changed_.Empty()) {
    return;
  }
  dispatching_ = true;
  // Fixed before the loop, so a listener added during a refresh waits for a later batch.
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Listener& listener = listeners_[i];
    if (listener.owner) {
      listener.onChanged(changed_);
    }
  }
  // Erasing waits until the loop is over, since it moves or destroys entries.
  std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
  changed_.Clear();
  dispatching_ = false;
}

StoreListeners& GetStoreListeners(World& world) {
  if (StoreListeners* listeners = world.GetSystem<StoreListeners>()) {
    return *listeners;
  }
  return *world.AddSystem<StoreListeners>();
}

}  // namespace engine
