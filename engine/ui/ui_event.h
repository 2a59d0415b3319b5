#pragma once

#include <functional>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// Listeners of one control event, run in the order they were added. A listener added or
/// removed while the event runs takes effect from the next run.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void Connect(Listener listener) { listeners_.push_back(std::move(listener)); }
  void DisconnectAll() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
      l(args...);
    }
  }

 private:
  std::vector<Listener> listeners_;
};

/// The value a control passes to an action bound in scene data: nothing (a click), the new
/// state of a toggle or the new value of a slider.
using UiActionValue = std::variant<std::monostate, bool, float>;

/// Implemented by components that scene data may bind to control events by name
/// (`clickTargets` / `clickMethods` and the like), usually through SCRAPLINE_UI_ACTIONS
/// (engine/ui/ui_actions.h).
class UiActionReceiver {
 public:
  virtual ~UiActionReceiver() = default;
  /// Runs the action; false for an unknown action or a value it cannot take (the control
  /// logs it).
  virtual bool OnUiAction(std::string_view action, const UiActionValue& value) = 0;
  /// Whether OnUiAction would take `action` with a value of the kind `value` holds; runs
  /// nothing. Lets a check of the scene data find bindings that cannot work.
  virtual bool OffersUiAction(std::string_view action, const UiActionValue& value) const = 0;
};

/// What a pointer event on UI carries.
struct PointerEventData {
  glm::vec2 position{0.0f};  ///< screen pixels, origin bottom left
};

/// Implemented by components that want pointer-down events on their UI element (or on a
/// child of it without a handler of its own).
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};

}  // namespace engine
