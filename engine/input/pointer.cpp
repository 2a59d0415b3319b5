#include "engine/input/pointer.h"

namespace engine {

void Pointer::BeginFrame() {
  down_ = false;
  up_ = false;
  std::size_t used = 0;
  for (; used < pending_.size(); ++used) {
    const PointerEvent& e = pending_[used];
    // A press that follows a release of this frame waits for the next frame, so each press
    // and each release is seen on its own: two quick taps within one long frame stay two taps,
    // and a release is not mistaken for the release of the press after it.
    if (e.kind == PointerEventKind::Down && up_ && !held_) {
      break;
    }
    // While one source holds the pointer, every other source is ignored: a second finger
    // neither moves nor releases the primary pointer.
    bool owns = !held_ || e.source == owner_;
    // A move after this frame's press or release waits for the next frame, and the rest behind
    // it, so each is seen where it happened: a whole drag that arrives within one long frame
    // still picks up what was under the finger and follows it to where it lifted, and a click
    // followed by a move still releases on the button.
    if (e.kind == PointerEventKind::Move && (down_ || up_) && owns && e.position != position_) {
      break;
    }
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
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
}

}  // namespace engine
