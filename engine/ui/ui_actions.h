#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/ui/ui_event.h"

namespace engine {

/// One operation a component offers scene data by name, and how a control's value reaches
/// it: an operation without a parameter takes any event (a click, a change), one with a
/// `bool` only a toggle's state, one with a `float` only a slider's value. One with a
/// `std::string_view` takes the text scene data writes after a colon in the action's name:
/// "PurchaseGoldPack:coinpack_01" runs PurchaseGoldPack("coinpack_01").
template <class C>
struct UiAction {
  std::string_view name;
  /// `argument` is the text after the colon, null when the name had none.
  bool (*accepts)(const std::string_view* argument, const UiActionValue& value);
  /// Only after `accepts`.
  void (*run)(C& receiver, const std::string_view* argument, const UiActionValue& value);
};

namespace detail {

template <class M>
struct UiActionParameter;
template <class C>
struct UiActionParameter<void (C::*)()> {
  using Type = void;
};
template <class C, class A>
struct UiActionParameter<void (C::*)(A)> {
  using Type = std::remove_cvref_t<A>;
};

template <auto Method>
bool AcceptsUiAction(const std::string_view* argument, const UiActionValue& value) {
  using Parameter = typename UiActionParameter<decltype(Method)>::Type;
  if constexpr (std::is_same_v<Parameter, std::string_view>) {
    return argument != nullptr;
  } else if constexpr (std::is_void_v<Parameter>) {
    return argument == nullptr;
  } else {
    static_assert(std::is_same_v<Parameter, bool> || std::is_same_v<Parameter, float>,
                  "a scene action takes nothing, a toggle's bool, a slider's float or a text");
    return argument == nullptr && std::holds_alternative<Parameter>(value);
  }
}

template <class C, auto Method>
void RunUiAction(C& receiver, const std::string_view* argument, const UiActionValue& value) {
  using Parameter = typename UiActionParameter<decltype(Method)>::Type;
  if constexpr (std::is_same_v<Parameter, std::string_view>) {
    (receiver.*Method)(*argument);
  } else if constexpr (std::is_void_v<Parameter>) {
    (receiver.*Method)();
  } else {
    (receiver.*Method)(std::get<Parameter>(value));
  }
}

/// An action's name and the text after its first colon, if it has one.
struct UiActionCall {
  std::string_view name;
  std::string_view argumentText;
  bool hasArgument = false;

  explicit UiActionCall(std::string_view action) {
    const std::size_t colon = action.find(':');
    name = action.substr(0, colon);
    if (colon != std::string_view::npos) {
      argumentText = action.substr(colon + 1);
      hasArgument = true;
    }
  }
  const std::string_view* Argument() const { return hasArgument ? &argumentText : nullptr; }
};

/// The listed action `call` names when it takes `value`, or null.
template <class C>
const UiAction<C>* FindUiAction(std::span<const UiAction<C>> actions, const UiActionCall& call,
                                const UiActionValue& value) {
  for (const UiAction<C>& a : actions) {
    if (a.name == call.name) {
      return a.accepts(call.Argument(), value) ? &a : nullptr;
    }
  }
  return nullptr;
}

/// Runs the action `action` names ("Name" or "Name:argument"); false when there is none, or
/// the value or argument does not suit it.
template <class C>
bool RunNamedUiAction(C& receiver, std::span<const UiAction<C>> actions, std::string_view action,
                      const UiActionValue& value) {
  const UiActionCall call(action);
  const UiAction<C>* found = FindUiAction(actions, call, value);
  if (!found) {
    return false;
  }
  found->run(receiver, call.Argument(), value);
  return true;
}

template <class C>
bool OffersNamedUiAction(std::span<const UiAction<C>> actions, std::string_view action,
                         const UiActionValue& value) {
  return FindUiAction(actions, UiActionCall(action), value) != nullptr;
}

}  // namespace detail

}  // namespace engine

// Calls MACRO(ARG, X) for each X of the list (up to 256 of them).
#define SCRAPLINE_PARENS ()
#define SCRAPLINE_EXPAND(...) \
  SCRAPLINE_EXPAND4(SCRAPLINE_EXPAND4(SCRAPLINE_EXPAND4(SCRAPLINE_EXPAND4(__VA_ARGS__))))
#define SCRAPLINE_EXPAND4(...) \
  SCRAPLINE_EXPAND3(SCRAPLINE_EXPAND3(SCRAPLINE_EXPAND3(SCRAPLINE_EXPAND3(__VA_ARGS__))))
#define SCRAPLINE_EXPAND3(...) \
  SCRAPLINE_EXPAND2(SCRAPLINE_EXPAND2(SCRAPLINE_EXPAND2(SCRAPLINE_EXPAND2(__VA_ARGS__))))
#define SCRAPLINE_EXPAND2(...) \
  SCRAPLINE_EXPAND1(SCRAPLINE_EXPAND1(SCRAPLINE_EXPAND1(SCRAPLINE_EXPAND1(__VA_ARGS__))))
#define SCRAPLINE_EXPAND1(...) __VA_ARGS__
#define SCRAPLINE_FOR_EACH(MACRO, ARG, ...) \
  __VA_OPT__(SCRAPLINE_EXPAND(SCRAPLINE_FOR_EACH_NEXT(MACRO, ARG, __VA_ARGS__)))
#define SCRAPLINE_FOR_EACH_NEXT(MACRO, ARG, X, ...) \
  MACRO(ARG, X) __VA_OPT__(SCRAPLINE_FOR_EACH_AGAIN SCRAPLINE_PARENS(MACRO, ARG, __VA_ARGS__))
#define SCRAPLINE_FOR_EACH_AGAIN() SCRAPLINE_FOR_EACH_NEXT

#define SCRAPLINE_UI_ACTION_ENTRY(C, NAME)                                   \
  ::engine::UiAction<C>{#NAME, &::engine::detail::AcceptsUiAction<&C::NAME>, \
                        &::engine::detail::RunUiAction<C, &C::NAME>},

/// Declares, inside a class that derives from engine::UiActionReceiver, the operations scene
/// data may bind to controls (a button's clickMethods, a toggle's changeMethods, ...). Each
/// action is named after its operation, so the list below the operations is all there is:
///
///   void OpenMenu();
///   void VolumeChanged(float value);
///   SCRAPLINE_UI_ACTIONS(Screen, OpenMenu, VolumeChanged)
///
/// Put it in the public part. It defines OnUiAction, which runs the named operation and
/// returns false for a name not in the list or a value of the wrong kind (the control then
/// logs it), OffersUiAction, and UiActions, the list itself.
#define SCRAPLINE_UI_ACTIONS(C, ...)                                                        \
  static std::span<const ::engine::UiAction<C>> UiActions() {                               \
    static constexpr ::engine::UiAction<C> ACTIONS[] = {                                    \
        SCRAPLINE_FOR_EACH(SCRAPLINE_UI_ACTION_ENTRY, C, __VA_ARGS__)};                     \
    return ACTIONS;                                                                         \
  }                                                                                         \
  bool OnUiAction(std::string_view action, const ::engine::UiActionValue& value) override { \
    return ::engine::detail::RunNamedUiAction<C>(*this, UiActions(), action, value);        \
  }                                                                                         \
  bool OffersUiAction(std::string_view action, const ::engine::UiActionValue& value)        \
      const override {                                                                      \
    return ::engine::detail::OffersNamedUiAction<C>(UiActions(), action, value);            \
  }
