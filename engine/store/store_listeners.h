#pragma once

#include <deque>
#include <functional>

#include "engine/core/object/ref.h"
#include "engine/core/scene/system.h"
#include "engine/store/changed_keys.h"

namespace engine {

class Component;
class World;

/// Tells what shows a stored value that the value changed: once per frame, after the frame's
/// work and before drawing, when keys of the current store changed since the last frame, each
/// listener is handed them once, in the order the listeners were added; it refreshes what shows
/// the keys it is about. A listener lives as long as the component that owns it.
class StoreListeners : public System {
 public:
  /// `onChanged` gets the keys changed in each frame in which any changed, while `owner`
  /// exists (an inactive owner too, so it shows the value once shown again).
  using OnChanged = std::function<void(const ChangedKeys& changed)>;
  void Listen(Component& owner, OnChanged onChanged);

  /// Hands the changes of the current store to the listeners. What a refresh writes to the
  /// store is handed on in the next frame.
  void Dispatch();

  void OnFrameDone(World&) override { Dispatch(); }

 private:
  struct Listener {
    Ref<Component> owner;
    OnChanged onChanged;
  };

  // A deque: a refresh may add listeners without moving the one that runs.
  std::deque<Listener> listeners_;
  ChangedKeys changed_;
  bool dispatching_ = false;
};

/// The world's listeners, made on first use.
StoreListeners& GetStoreListeners(World& world);

}  // namespace engine
