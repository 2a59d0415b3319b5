#include "engine/input/pointer.h"

namespace engine {

void Pointer::BeginFrame() {
  down_ = false;
  up_ = false;
  for (const PointerEvent& e : pending_) {
    // While one source holds the pointer, every other source is ignored: a second finger
    // neither moves nor releases the primary pointer.
    bool owns = !held_ || e.source == owner_;
    switch (e.kind) {
      case PointerEventKind::Down:
        if (held_) {
          break;
        }
        held_ = true;
        down_ = true;
        owner_ = e.source;
        position_ = e.position;
        break;
      case PointerEventKind::Move:
        if (owns) {
          position_ = e.position;
        }
        break;
      case PointerEventKind::Up:
        if (!held_ || e.source != owner_) {
          break;
        }
        held_ = false;
        up_ = true;
        position_ = e.position;
        break;
      case PointerEventKind::Cancel:
        // Ends whatever press is going on, where the pointer was last seen.
        if (!held_) {
          break;
        }
        held_ = false;
        up_ = true;
        break;
    }
  }
  pending_.clear();
}

}  // namespace engine
