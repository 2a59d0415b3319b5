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
  bool (*run)(C& receiver, const std::string_view* argument, const UiActionValue& value);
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

template <class C, auto Method>
bool RunUiAction(C& receiver, const std::string_view* argument, const UiActionValue& value) {
  using Parameter = typename UiActionParameter<decltype(Method)>::Type;
  if constexpr (std::is_same_v<Parameter, std::string_view>) {
    if (!argument) {
      return false;
    }
    (receiver.*Method)(*argument);
    return true;
  } else {
    if (argument) {
      return false;
    }
    if constexpr (std::is_void_v<Parameter>) {
      (receiver.*Method)();
      return true;
    } else {
      static_assert(std::is_same_v<Parameter, bool> || std::is_same_v<Parameter, float>,
                    "a scene action takes nothing, a toggle's bool, a slider's float or a text");
      const Parameter* given = std::get_if<Parameter>(&value);
      if (!given) {
        return false;
      }
      (receiver.*Method)(*given);
      return true;
    }
  }
}

/// Runs the action `action` names ("Name" or "Name:argument"); false when there is none, or
/// the value or argument does not suit it.
template <class C>
bool RunNamedUiAction(C& receiver, std::span<const UiAction<C>> actions, std::string_view action,
                      const UiActionValue& value) {
  const std::size_t colon = action.find(':');
  const std::string_view name = action.substr(0, colon);
  const std::string_view argument =
      colon == std::string_view::npos ? std::string_view() : action.substr(colon + 1);
  for (const UiAction<C>& a : actions) {
    if (a.name == name) {
      return a.run(receiver, colon == std::string_view::npos ? nullptr : &argument, value);
    }
  }
  return false;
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

#define SCRAPLINE_UI_ACTION_ENTRY(C, NAME) \
  ::engine::UiAction<C>{#NAME, &::engine::detail::RunUiAction<C, &C::NAME>},

/// Declares, inside a class that derives from engine::UiActionReceiver, the operations scene
/// data may bind to controls (a button's clickMethods, a toggle's changeMethods, ...). Each
/// action is named after its operation, so the list below the operations is all there is:
///
///   void OpenMenu();
///   void VolumeChanged(float value);
///   SCRAPLINE_UI_ACTIONS(Screen, OpenMenu, VolumeChanged)
///
/// Put it in the public part. It defines OnUiAction, which runs the named operation and returns
/// false for a name not in the list or a value of the wrong kind (the control then logs it).
#define SCRAPLINE_UI_ACTIONS(C, ...)                                                        \
  bool OnUiAction(std::string_view action, const ::engine::UiActionValue& value) override { \
    static constexpr ::engine::UiAction<C> ACTIONS[] = {                                    \
        SCRAPLINE_FOR_EACH(SCRAPLINE_UI_ACTION_ENTRY, C, __VA_ARGS__)};                     \
    return ::engine::detail::RunNamedUiAction<C>(*this, ACTIONS, action, value);            \
  }
